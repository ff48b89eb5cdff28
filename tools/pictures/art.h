#pragma once
// The drawings of the game's pictures. Animals and raiders are drawn once,
// looking the way named here; the other direction is the mirror image.
#include "canvas.h"

namespace art {

// Farm animals (35 x 35), looking left.
Canvas Pig();
Canvas Cow();
Canvas Sheep();
// The dog looking right, drawn to fit a picture of w x h (40 x 33 in play,
// 32 x 32 on the palette).
Canvas Dog(int w, int h);

// Raiders, looking left unless said otherwise.
Canvas GreyWolf();    // 35 x 34
Canvas WingedWolf();  // 35 x 34
Canvas BlackWolf();   // 35 x 34
Canvas GunmanFacing();   // 35 x 35, facing the viewer, firing
Canvas GunmanProfile();  // 35 x 35

// Background objects.
Canvas Tree();   // 90 x 160
Canvas Barn();   // 225 x 169
Canvas Hole();   // 20 x 8
Canvas Blood();  // 34 x 21
Canvas Fire();   // 35 x 31

// The scenery kit, in the order of its kinds (sizes in level/bg_kinds.h).
Canvas Bush();
Canvas Hedge();
Canvas ShortFence();
Canvas LongFence();
Canvas Gate();
Canvas Haystack();
Canvas BurningHaystack();
Canvas HayBale();
Canvas Pond();
Canvas Rocks();
Canvas WheatField();
Canvas CornRows();
Canvas PathAcross();
Canvas PathDown();
Canvas Well();
Canvas Scarecrow();
Canvas Cart();
Canvas SignPost();
Canvas Flowers();
Canvas GrassTuft();
Canvas SmallCloud();
Canvas LargeCloud();
Canvas Sun();
Canvas Moon();
Canvas Stars();
Canvas DaySky();
Canvas DuskSky();
Canvas NightSky();
Canvas NightField();
Canvas BarnAtNight();
Canvas TreeAtNight();
Canvas Board();
Canvas MiddleFence();

// The figure's outer edge redrawn in colour c (the palette marks some kinds so).
Canvas WithEdge(const Canvas& figure, Colour c);

}  // namespace art
