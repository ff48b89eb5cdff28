// The scenery kit: hedges and fences, hay, water, fields, farm things, the
// sky and the night. Drawn like the animals: a dark outline round every part,
// lit from the top left, shaded toward the bottom right.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace art {

namespace {

// Light on the top-left edge of a part, shade on the bottom-right.
void Lit(Canvas& c, Colour base, Colour light, Colour shade, int shadeDepth = 2) {
  // Shade goes first and changes the pixels' colour, so the second call no longer finds them as
  // base: a pixel on both edges stays dark. Other colours already drawn on the part, such as
  // straws or planks, are left alone.
  c.EdgeShade(base, shade, 1, 1, shadeDepth);
  c.EdgeShade(base, light, -1, -1, 1);
}

// A small, fixed sequence of numbers, so every drawing comes out the same.
struct Dice {
  // The whole state. The same seed and the same order of calls give the same picture, so an extra
  // Next in the middle of a drawing moves everything after it.
  uint32_t s;
  int Next(int n) {
    // The unsigned product wraps at 32 bits, which the generator relies on.
    s = s * 1103515245u + 12345u;
    // Takes the upper 16 bits, since the low bits of such a sequence repeat quickly. n must be
    // above 0. With seed 7 the first Next(56) is 52332 % 56 = 28.
    return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
  }
};

// Bands of colour from top to bottom, each new band dithered into the last
// over two rows, the way the sprites' palette steps.
Canvas Bands(int w, int h, const std::vector<Colour>& bands) {
  Canvas c(w, h);
  // The list must not be empty, or the band index below would be -1.
  const int n = static_cast<int>(bands.size());
  for (int y = 0; y < h; ++y) {
    // With 8 bands over 48 rows each band has 6 rows: row 13 falls in band 2, which starts at row
    // 12.
    const int band = std::min(n - 1, y * n / h);
    const int start = band * h / n;
    for (int x = 0; x < w; ++x) {
      Colour col = bands[static_cast<size_t>(band)];
      // A checkerboard of the band above on the rows nearest the start; band 0 has nothing above
      // it to mix in.
      if (band > 0 && y - start < 2 && (x + y) % 2 == 0) col = bands[static_cast<size_t>(band - 1)];
      c.Set(x, y, col);
    }
  }
  return c;
}

// A clump of leaves: round masses lit from the top left.
struct Clump {
  // A centre and two radii. Cloud puffs, stones and the moon's craters use it as well.
  double x, y, rx, ry;
};

Canvas Leaves(int w, int h, const std::vector<Clump>& clumps, Colour dark, Colour mid, Colour light, Colour top,
              Colour line) {
  Canvas c(w, h);
  // Each tone is laid over all clumps before the next tone starts; clump by clump, the dark of a
  // later one would cover the highlights of its neighbours. Each tone is smaller and further up
  // and left: a clump at (21, 12) with radii 11 and 10 gets its mid tone at (19.9, 10.5) with
  // radii 8.8 and 7.5.
  for (const auto& k : clumps) c.Ellipse(k.x, k.y, k.rx, k.ry, dark);
  for (const auto& k : clumps) c.PaintEllipse(k.x - k.rx * 0.1, k.y - k.ry * 0.15, k.rx * 0.8, k.ry * 0.75, mid);
  for (const auto& k : clumps) c.PaintEllipse(k.x - k.rx * 0.35, k.y - k.ry * 0.35, k.rx * 0.4, k.ry * 0.35, light);
  for (const auto& k : clumps) c.PaintEllipse(k.x - k.rx * 0.45, k.y - k.ry * 0.45, k.rx * 0.15, k.ry * 0.15, top);
  c.EdgeShade(mid, dark, 1, 1, 2);
  // Outlined last, because an opaque line round the clumps would hide the clear pixels that
  // EdgeShade looks for.
  c.Outline(line);
  return c;
}

const Colour kLeafDark = Rgb(0x1C6A1E), kLeaf = Rgb(0x2E9432), kLeafLight = Rgb(0x56BA3E), kLeafTop = Rgb(0x98DC62);
const Colour kLeafLine = Rgb(0x0A2C0C);
// EdgeShade finds a part by its exact colour, so the base, light and dark tones of a material must
// stay different from each other.
const Colour kWood = Rgb(0xA87440), kWoodLight = Rgb(0xD09C60), kWoodDark = Rgb(0x6E4622), kWoodLine = Rgb(0x2E1C0C);
const Colour kStraw = Rgb(0xE0B848), kStrawLight = Rgb(0xF8E088), kStrawDark = Rgb(0xA87C20);
const Colour kStrawLine = Rgb(0x4A3008);
const Colour kStone = Rgb(0x9A9890), kStoneLight = Rgb(0xC8C6BC), kStoneDark = Rgb(0x6C6A64), kStoneLine = Rgb(0x2A2A28);

// A wooden post from top to bottom, with a pointed top.
void Post(Canvas& c, int x, int top, int bottom, int width) {
  // The block starts two rows below top and the triangle fills the rest. Top 2 and width 5 at x 1
  // give columns 1 to 5 with the peak at (3.5, 1.5).
  c.Rect(x, top + 2, x + width - 1, bottom, kWood);
  c.Poly({{x - 0.0, top + 2.5}, {x + width / 2.0, top - 0.5}, {x + width + 0.0, top + 2.5}}, kWood);
}

// A fence of rails between posts every `gap` pixels.
Canvas Fence(int w, int gap) {
  Canvas c(w, 30);
  // Posts go up every gap while they fit, and the last is always set against the right end. For 60
  // wide and a gap of 27 that is x 1, 28 and 54.
  for (int x = 1; x + 5 <= w - 1; x += gap) Post(c, x, 2, 28, 5);
  Post(c, w - 6, 2, 28, 5);
  // The rails get a canvas of their own so that Lit sees their edges; drawn straight onto the
  // posts, they would lose their light and shade at each crossing.
  Canvas rails(w, 30);
  rails.Rect(1, 8, w - 2, 11, kWood);
  rails.Rect(1, 17, w - 2, 20, kWood);
  Lit(rails, kWood, kWoodLight, kWoodDark, 1);
  Lit(c, kWood, kWoodLight, kWoodDark, 1);
  c.Stamp(rails, 0, 0);
  // Nail heads where the rails cross the posts.
  for (int x = 1; x + 5 <= w - 1; x += gap) {
    // The middle column of a post 5 wide, on the second row of each rail.
    c.Set(x + 2, 9, kWoodLine);
    c.Set(x + 2, 18, kWoodLine);
  }
  c.Outline(kWoodLine);
  return c;
}

// Cloud puffs: white, lit from above, blue-grey underneath.
Canvas Cloud(int w, int h, const std::vector<Clump>& puffs) {
  const Colour white = Rgb(0xFCFCFF), shade = Rgb(0xD0DCEC), deep = Rgb(0xA8B8D0), line = Rgb(0x6C7C98);
  Canvas c(w, h);
  for (const auto& k : puffs) c.Ellipse(k.x, k.y, k.rx, k.ry, white);
  // The deep tone takes the lowest two pixels first, so the wider pass finds white only in the two
  // above them. The other way round no white would be left for the deep tone.
  c.EdgeShade(white, deep, 0, 1, 2);
  c.EdgeShade(white, shade, 0, 1, 4);
  c.Outline(line);
  return c;
}

// Night: the colours of a picture dimmed and turned toward the moon's blue.
Colour Night(Colour c) {
  // Red is dimmed most and blue least, with a little blue added. White (255, 255, 255) becomes
  // (87, 102, 155) and black becomes (0, 0, 22).
  const double r = ((c >> 16) & 0xFF) * 0.34, g = ((c >> 8) & 0xFF) * 0.40, b = (c & 0xFF) * 0.52 + 22;
  auto to = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return 0xFF000000u | to(r) << 16 | to(g) << 8 | to(b);
}

// Clear pixels are skipped because Night returns an opaque colour even for 0, which would fill the
// background with dark blue.
Canvas AtNight(const Canvas& day) {
  Canvas c(day.Width(), day.Height());
  for (int y = 0; y < day.Height(); ++y)
    for (int x = 0; x < day.Width(); ++x)
      if (day.Opaque(x, y)) c.Set(x, y, Night(day.At(x, y)));
  return c;
}

}  // namespace

Canvas Bush() {
  Canvas c = Leaves(40, 30, {{11, 19, 10, 9}, {21, 12, 11, 10}, {30, 18, 9, 9}, {20, 21, 15, 7}}, kLeafDark, kLeaf,
                    kLeafLight, kLeafTop, kLeafLine);
  // A few red berries.
  for (auto p : std::initializer_list<Pt>{{14, 15}, {26, 21}, {19, 23}, {31, 14}}) {
    // Paint keeps a berry and its highlight on the leaves if the clumps are moved.
    c.Paint(static_cast<int>(p.x), static_cast<int>(p.y), Rgb(0xD02828));
    c.Paint(static_cast<int>(p.x) - 1, static_cast<int>(p.y) - 1, Rgb(0xFF7070));
  }
  return c;
}

Canvas Hedge() {
  // A clipped hedge: straight sides, a flat foot, the top a row of clumps.
  std::vector<Clump> clumps;
  // The upper row of clumps steps through three heights, 11, 12.2 and 13.4, for an uneven top; the
  // second row below stands level to make the foot.
  for (int i = 0; i < 12; ++i) clumps.push_back({5.0 + i * 7.8, 11.0 + (i % 3) * 1.2, 6, 6});
  for (int i = 0; i < 12; ++i) clumps.push_back({5.0 + i * 7.8, 24.0, 5.5, 6.5});
  Canvas c = Leaves(96, 34, clumps, kLeafDark, kLeaf, kLeafLight, kLeafTop, kLeafLine);
  // The block is only a stencil: it fills the gaps between clumps where nothing is drawn yet, so
  // the leaves keep their light and outline.
  Canvas body(96, 34);
  body.Rect(2, 12, 93, 30, kLeafDark);
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 96; ++x)
      if (body.Opaque(x, y) && !c.Opaque(x, y)) c.Set(x, y, kLeafDark);
  // Its shade on the ground along the foot.
  for (int x = 1; x < 95; ++x) {
    // Row 31 becomes one straight dark line and the two rows below are wiped, which cuts the round
    // clumps off level.
    c.Set(x, 31, kLeafLine);
    c.Set(x, 32, kClear);
    c.Set(x, 33, kClear);
  }
  return c;
}

Canvas ShortFence() { return Fence(60, 27); }
Canvas LongFence() { return Fence(120, 28); }
Canvas MiddleFence() { return Fence(90, 28); }

Canvas Gate() {
  const Colour white = Rgb(0xF2F0E8), whiteShade = Rgb(0xC8C4B8), line = Rgb(0x3A3630);
  Canvas c(56, 30);
  Post(c, 1, 1, 28, 6);
  Post(c, 49, 1, 28, 6);
  // The posts are lit before the gate is laid on, while their edges still border clear pixels.
  Lit(c, kWood, kWoodLight, kWoodDark, 1);
  // A five-bar gate, white, with its diagonal brace.
  Canvas gate(56, 30);
  for (int y : {6, 12, 18, 23}) gate.Rect(7, y, 48, y + 2, white);
  gate.Rect(8, 6, 10, 25, white);
  gate.Rect(45, 6, 47, 25, white);
  // Three lines, each a row below the last, make a brace three pixels thick: from (10, 22) to (45,
  // 7) down to (10, 24) to (45, 9).
  for (int t = 0; t < 3; ++t) gate.Line(10, 23 + t - 1, 45, 7 + t, white);
  gate.EdgeShade(white, whiteShade, 1, 1, 1);
  c.Stamp(gate, 0, 0);
  c.Outline(line);
  // Hinges and the latch.
  c.Rect(6, 7, 9, 8, Rgb(0x303034));
  c.Rect(6, 23, 9, 24, Rgb(0x303034));
  c.Rect(46, 13, 50, 14, Rgb(0x303034));
  return c;
}

namespace {

// The haystack's dome, drawn with its top at dy.
void Stack(Canvas& c, int dy) {
  // Built on a separate canvas so its shading and outline ignore what c already holds. The lowest
  // straw is at dy + 54 and the outline one row below, so c needs at least dy + 56 rows.
  Canvas s(c.Width(), c.Height());
  s.Ellipse(32, dy + 36, 30, 19, kStraw);
  s.Ellipse(32, dy + 24, 22, 20, kStraw);
  s.Rect(3, dy + 36, 60, dy + 53, kStraw);
  // A fixed seed at every call, so the plain and the burning haystack carry the same straws. The
  // first one lands at x 4 + 28 = 32.
  Dice d{7};
  for (int i = 0; i < 70; ++i) {
    const int x = 4 + d.Next(56), y = dy + 6 + d.Next(46);
    // Paint keeps the straws inside the dome, and since they are no longer kStraw the edge shading
    // below passes over them.
    s.Paint(x, y, kStrawDark);
    s.Paint(x + 1, y + 1, kStrawDark);
    s.Paint(x - 1, y - 2, kStrawLight);
  }
  s.EdgeShade(kStraw, kStrawDark, 1, 1, 3);
  s.EdgeShade(kStraw, kStrawLight, -1, -1, 2);
  // Straw sticking out along the bottom.
  for (int x = 4; x < 60; x += 3) s.Line(x, dy + 53, x - 1, dy + 54, kStrawDark);
  s.Outline(kStrawLine);
  c.Stamp(s, 0, 0);
}

}  // namespace

Canvas Haystack() {
  Canvas c(64, 56);
  Stack(c, 0);
  return c;
}

Canvas BurningHaystack() {
  // 16 rows taller than the plain haystack: the stack moves down by 16 to leave room for the
  // flames.
  Canvas c(64, 72);
  Stack(c, 16);
  // Scorched straw under the flames.
  c.PaintEllipse(30, 26, 18, 6, Rgb(0x5A3A10));
  c.PaintEllipse(30, 27, 14, 4, Rgb(0x2A1A08));
  const Colour flame = Rgb(0xFF7A00), mid = Rgb(0xFFB020), core = Rgb(0xFFF07A), tip = Rgb(0xE83C0C);
  Canvas f(64, 72);
  f.Poly({{8, 32}, {6, 22}, {11, 12}, {14, 20}, {19, 8}, {23, 16}, {29, 1}, {34, 13}, {39, 6}, {42, 17}, {48, 9},
          {51, 21}, {57, 16}, {56, 28}, {52, 34}, {12, 36}},
         flame);
  // Reddens the top two pixels of each tongue. It runs before the inner flames are painted, so
  // they cover the red where they reach it.
  f.EdgeShade(flame, tip, 0, -1, 2);
  f.PaintPoly({{13, 34}, {13, 24}, {19, 15}, {23, 22}, {29, 9}, {33, 20}, {40, 13}, {43, 23}, {49, 18}, {50, 34}}, mid);
  // Both inner flames use PaintPoly, so they cannot spill past the outer flame, and the core goes
  // on last, over the middle tone.
  f.PaintPoly({{18, 34}, {20, 27}, {25, 22}, {29, 16}, {33, 25}, {40, 22}, {44, 30}, {45, 34}}, core);
  f.Outline(Rgb(0x5A0A00));
  c.Stamp(f, 0, 0);
  // Sparks flying off.
  for (auto p : std::initializer_list<Pt>{{4, 6}, {59, 4}, {16, 2}, {46, 1}, {2, 16}, {61, 12}})
    c.Set(static_cast<int>(p.x), static_cast<int>(p.y), Rgb(0xFFD040));
  return c;
}

Canvas HayBale() {
  Canvas c(34, 26);
  c.Rect(1, 3, 32, 24, kStraw);
  // Clearing the four corner pixels rounds the bale; the outline then follows the cut corners.
  c.Set(1, 3, kClear);
  c.Set(32, 3, kClear);
  c.Set(1, 24, kClear);
  c.Set(32, 24, kClear);
  // Dashes of three pixels with a gap of one. The step of 3 makes y odd and even in turn, which
  // shifts every other row by a pixel.
  for (int y = 5; y < 24; y += 3)
    for (int x = 2 + (y % 2); x < 32; x += 4) c.Line(x, y, x + 2, y, kStrawDark);
  Lit(c, kStraw, kStrawLight, kStrawDark, 2);
  // Two bands of twine round it.
  for (int x : {9, 23}) c.Rect(x, 3, x + 1, 24, Rgb(0x7A4A18));
  c.Outline(kStrawLine);
  return c;
}

Canvas Pond() {
  const Colour mud = Rgb(0x8A7048), mudLight = Rgb(0xB09468), water = Rgb(0x2E6CB8), deep = Rgb(0x1E4C90);
  const Colour ripple = Rgb(0x78B0E8), shine = Rgb(0xD0E8FF), line = Rgb(0x2A2414);
  Canvas c(128, 64);
  // Three overlapping ellipses in one colour merge into an uneven bank, and the water repeats them
  // with smaller radii so that a rim of mud stays all round.
  c.Ellipse(64, 34, 62, 27, mud);
  c.Ellipse(38, 30, 34, 22, mud);
  c.Ellipse(92, 38, 34, 21, mud);
  c.EdgeShade(mud, mudLight, 0, -1, 2);
  c.PaintEllipse(64, 35, 56, 22, water);
  c.PaintEllipse(38, 31, 29, 17, water);
  c.PaintEllipse(92, 39, 29, 16, water);
  c.EdgeShade(water, deep, 0, -1, 3);
  // The far bank's shadow on the water, ripples and the sky's shine.
  const int ripples[][3] = {{30, 30, 16}, {70, 44, 20}, {92, 34, 14}, {50, 50, 12}, {24, 40, 10}, {100, 48, 10}};
  for (const auto& r : ripples)
    for (int i = 0; i < r[2]; ++i) c.Paint(r[0] + i, r[1], ripple);
  c.PaintEllipse(40, 24, 10, 2, shine);
  c.PaintEllipse(84, 30, 6, 1.5, shine);
  // Reeds on the right-hand bank, cattails on top.
  Canvas reeds(128, 64);
  for (int i = 0; i < 7; ++i) {
    // The remainder spreads the heights without dice: the tops come out at 10, 17, 12, 19, 14, 21
    // and 16. Even reeds stand straight and carry a cattail, odd ones lean by a pixel.
    const int x = 104 + i * 3, top = 10 + (i * 7) % 12;
    reeds.Line(x, 44, x + (i % 2), top, Rgb(0x3C8A2C));
    if (i % 2 == 0) reeds.Rect(x, top - 4, x + 1, top, Rgb(0x6A3A16));
  }
  reeds.Line(100, 44, 96, 30, Rgb(0x56BA3E));
  reeds.Line(101, 44, 98, 28, Rgb(0x3C8A2C));
  // The pond gets its line before the reeds are laid on, and the reeds get their own, so each
  // keeps the line colour that suits it.
  c.Outline(line);
  reeds.Outline(kLeafLine);
  c.Stamp(reeds, 0, 0);
  return c;
}

Canvas Rocks() {
  Canvas c(42, 24);
  const Clump stones[] = {{13, 14, 11, 8}, {29, 16, 10, 6.5}, {21, 19, 8, 4}, {36, 20, 4.5, 3}};
  for (const auto& k : stones) {
    // A fresh canvas for each stone, so it is shaded by its own edge and Layer puts a line between
    // it and the stones behind. Later entries stand in front.
    Canvas s(42, 24);
    s.Ellipse(k.x, k.y, k.rx, k.ry, kStone);
    s.EdgeShade(kStone, kStoneDark, 1, 1, 2);
    s.EdgeShade(kStone, kStoneLight, -1, -1, 2);
    c.Layer(s, kStoneLine);
  }
  c.Set(11, 11, kStoneDark);
  c.Set(12, 12, kStoneDark);
  c.Set(30, 14, kStoneDark);
  return c;
}

Canvas WheatField() {
  const Colour gold = Rgb(0xD8B040), goldLight = Rgb(0xF6DC78), goldDark = Rgb(0xA07C20), line = Rgb(0x5A4010);
  Canvas c(110, 60);
  // The crop runs to the patch's sides and bottom, so patches laid side by
  // side, or a row over the top of the next, read as one field; only the
  // ragged top of ears against the grass is outlined.
  c.Rect(0, 14, 109, 59, gold);
  for (int x = 0; x < 110; x += 3) {
    const int top = 6 + (x * 7) % 7;
    // Ears two pixels wide with a gap of one; the gaps stay clear above the crop so the outline
    // can run down between them.
    c.Rect(x, top, x + 1, 14, gold);
    c.Set(x, top - 1, goldLight);
  }
  // Rows of stalks running away from the viewer, ears along them.
  for (int row = 0; row < 5; ++row) {
    const int y = 18 + row * 8;
    // Odd rows start 3 further right, half the spacing of 6, so the ears are staggered.
    for (int x = 1 + (row % 2) * 3; x < 110; x += 6) {
      c.Paint(x, y, goldLight);
      c.Paint(x + 1, y - 1, goldLight);
      c.Paint(x + 1, y + 1, goldDark);
      c.Paint(x + 2, y + 2, goldDark);
    }
  }
  for (int x = 0; x < 110; x += 3) c.Paint(x + 1, 12, goldDark);
  // Off the canvas counts as clear, so this also darkens the right and bottom borders. The loop
  // below turns those back to gold, or a seam would show between patches laid together.
  c.EdgeShade(gold, goldDark, 1, 1, 2);
  // Shade and outline only where the crop meets the grass above it.
  for (int y = 15; y < 60; ++y)
    for (int x = 0; x < 110; ++x)
      if (c.At(x, y) == goldDark && (x >= 107 || y >= 57)) c.Set(x, y, gold);
  c.Outline(line);
  return c;
}

Canvas CornRows() {
  const Colour stalk = Rgb(0x4C9A2E), leafLight = Rgb(0x86CC4E), leafDark = Rgb(0x2C6A1C);
  const Colour cob = Rgb(0xF0C838), husk = Rgb(0xB8C860), tassel = Rgb(0xD8B060);
  Canvas c(96, 76);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 6; ++i) {
      // The back row stands on 60 and the front row on 74, shifted by half a spacing. The back row
      // is drawn first so the front one covers it.
      const int x = 8 + i * 16 + row * 8, base = row == 0 ? 60 : 74, top = base - 54 + (i % 2) * 3;
      // The last stalk of the front row would stand at 8 + 80 + 8 = 96, past the canvas.
      if (x > 90) continue;
      Canvas p(96, 76);
      p.Rect(x, top, x + 1, base, stalk);
      // Long leaves bending out on both sides.
      for (int k = 0; k < 3; ++k) {
        // Three pairs of leaves, 12 rows apart. The left leaf hangs 5 rows lower and uses the
        // stalk's colour, so it is the one the edge shading darkens.
        const int y = top + 12 + k * 12;
        p.Poly({{x + 1.0, y + 0.0}, {x + 8.0, y - 5.0}, {x + 11.0, y - 2.0}, {x + 2.0, y + 3.0}}, leafLight);
        p.Poly({{x + 0.0, y + 5.0}, {x - 7.0, y + 1.0}, {x - 9.0, y + 4.0}, {x + 0.0, y + 8.0}}, stalk);
      }
      p.Poly({{x - 2.0, top + 2.0}, {x + 1.0, top - 6.0}, {x + 4.0, top + 2.0}}, tassel);
      p.Ellipse(x + 3.5, top + 24, 2, 5, husk);
      // The cob's ellipse is smaller than the husk's, which leaves a rim of husk showing round it.
      p.PaintEllipse(x + 3.5, top + 23, 1.3, 3.5, cob);
      p.EdgeShade(stalk, leafDark, 1, 0, 1);
      c.Layer(p, kLeafLine);
    }
  return c;
}

namespace {

// Works in t along the path and s across it, and swaps them for x and y at each write, so both
// directions share one drawing.
Canvas Path(int w, int h, bool across) {
  const Colour dirt = Rgb(0xA8804C), light = Rgb(0xC8A06C), dark = Rgb(0x7C5A32), line = Rgb(0x4A3218);
  Canvas c(w, h);
  // Wavy edges along the length, rounded ends.
  const int len = across ? w : h, wide = across ? h : w;
  for (int t = 0; t < len; ++t) {
    // Two waves of different length keep the edge from looking regular. Together they stay within
    // 2.8 pixels, so the near edge runs between 0 and 5, and the far edge sways only 0.6 as much.
    // At t 0 and 26 wide the dirt spans s 4 to 23.
    const double wob = std::sin(t * 0.21) * 1.6 + std::sin(t * 0.07 + 1) * 1.2;
    const int a = static_cast<int>(std::lround(2.5 + wob)), b = static_cast<int>(std::lround(wide - 3.5 + wob * 0.6));
    for (int s = a; s <= b; ++s) {
      if (across) c.Set(t, s, dirt);
      else c.Set(s, t, dirt);
    }
  }
  Dice d{across ? 3u : 5u};
  for (int i = 0; i < len / 3; ++i) {
    // Pebbles keep 4 pixels clear of each side; wide has to be more than 8, or Next would get a
    // range of zero or less.
    const int t = d.Next(len), s = 4 + d.Next(wide - 8);
    const int x = across ? t : s, y = across ? s : t;
    c.Paint(x, y, dark);
    c.Paint(x - 1, y - 1, light);
  }
  // Wheel ruts.
  for (int t = 0; t < len; ++t)
    for (int s : {wide / 3, wide * 2 / 3}) {
      // Leaving out every fifth pixel breaks the ruts into dashes of four.
      if (t % 5 == 4) continue;
      if (across) c.Paint(t, s, dark);
      else c.Paint(s, t, dark);
    }
  Lit(c, dirt, light, dark, 1);
  c.Outline(line);
  // The ends run into the grass: no outline across them.
  for (int s = 0; s < wide; ++s) {
    for (int t : {0, len - 1}) {
      const int x = across ? t : s, y = across ? s : t;
      // Only pixels in the outline colour are cleared, so the dirt itself still reaches the end of
      // the canvas.
      if (c.At(x, y) == line) c.Set(x, y, kClear);
    }
  }
  return c;
}

}  // namespace

Canvas PathAcross() { return Path(120, 26, true); }
Canvas PathDown() { return Path(34, 120, false); }

Canvas Well() {
  const Colour roof = Rgb(0xA83A22), roofLight = Rgb(0xD0583A), roofDark = Rgb(0x7A2414), line = Rgb(0x2A1008);
  Canvas c(44, 60);
  // Stone ring.
  Canvas ring(44, 60);
  ring.Rect(4, 36, 39, 58, kStone);
  ring.Ellipse(22, 36, 18, 5, kStone);
  // The courses start at 40, 45, 50 and 55, odd and even in turn, so the upright joints shift by
  // 4, half a stone, from one course to the next.
  for (int y = 40; y < 58; y += 5)
    for (int x = 4 + (y % 2) * 4; x < 40; x += 8) ring.Line(x, y, x, y + 4, kStoneDark);
  for (int y = 40; y < 58; y += 5) ring.Line(4, y, 39, y, kStoneDark);
  Lit(ring, kStone, kStoneLight, kStoneDark, 2);
  // The dark opening comes after the lighting and is smaller than the rim's ellipse, so a ring of
  // lit stone stays round it.
  ring.PaintEllipse(22, 36, 14, 3, Rgb(0x101418));
  // Posts, the winch and its rope, a bucket on the rim.
  Canvas frame(44, 60);
  frame.Rect(6, 14, 8, 38, kWood);
  frame.Rect(35, 14, 37, 38, kWood);
  frame.Rect(6, 22, 37, 23, kWoodDark);
  // The rope runs on to row 34, but the bucket drawn next covers it from row 28 down.
  frame.Line(22, 24, 22, 34, Rgb(0xC8B080));
  frame.Rect(19, 28, 25, 34, Rgb(0x8A8A90));
  frame.Rect(19, 28, 25, 28, Rgb(0xB8B8C0));
  // The order of the layers is the depth: stone ring, then posts and bucket in front of it, and
  // the roof over the post tops.
  c.Layer(ring, kStoneLine);
  c.Layer(frame, kWoodLine);
  // A little pitched roof.
  Canvas r(44, 60);
  r.Poly({{22, 1}, {43, 15}, {40, 17}, {22, 5}, {4, 17}, {1, 15}}, roof);
  r.Poly({{22, 5}, {38, 15.5}, {6, 15.5}}, roofDark);
  r.EdgeShade(roof, roofLight, 0, -1, 1);
  c.Layer(r, line);
  return c;
}

Canvas Scarecrow() {
  const Colour sack = Rgb(0xE0C890), sackDark = Rgb(0xB89C60), shirt = Rgb(0xC83828), shirtDark = Rgb(0x8A2418);
  const Colour overalls = Rgb(0x3A5CA8), overallsDark = Rgb(0x28407A), hat = Rgb(0x8A6A30), hatLight = Rgb(0xB8924A);
  const Colour line = Rgb(0x221408);
  Canvas c(36, 62);
  Canvas pole(36, 62);
  pole.Rect(17, 20, 19, 61, kWood);
  pole.Rect(3, 22, 33, 23, kWoodDark);
  c.Layer(pole, kWoodLine);
  Canvas body(36, 62);
  // Shirt with arms out along the crossbar, straw at the cuffs.
  body.Poly({{5, 21}, {31, 21}, {31, 26}, {24, 26}, {24, 38}, {12, 38}, {12, 26}, {5, 26}}, shirt);
  for (int x = 8; x < 30; x += 4) body.Paint(x, 23, shirtDark);
  for (int y = 28; y < 38; y += 4) body.Line(12, y, 24, y, shirtDark);
  // The bib and straps are drawn over the shirt on the same canvas, so no outline separates them.
  body.Rect(13, 32, 23, 46, overalls);
  body.Rect(14, 28, 15, 32, overalls);
  body.Rect(21, 28, 22, 32, overalls);
  body.EdgeShade(overalls, overallsDark, 1, 0, 2);
  // Both cuffs are the same fan of three straws, mirrored about the middle of the 36-pixel canvas.
  for (int i = 0; i < 3; ++i) {
    body.Line(1, 21 + i * 2, 4, 22 + i, kStraw);
    body.Line(32, 22 + i, 35, 21 + i * 2, kStraw);
  }
  body.Line(14, 47, 13, 50, kStraw);
  body.Line(22, 47, 23, 50, kStraw);
  // Sack head with a stitched face, straw hat.
  body.Ellipse(18, 14, 6.5, 6.5, sack);
  body.EdgeShade(sack, sackDark, 1, 1, 2);
  body.Poly({{4, 9}, {32, 9}, {30, 11}, {6, 11}}, hat);
  body.Poly({{11, 9}, {13, 1}, {23, 1}, {25, 9}}, hat);
  body.EdgeShade(hat, hatLight, -1, -1, 1);
  // The hat band reuses the shirt's red and goes on after the hat's highlight.
  body.Rect(11, 7, 25, 8, shirt);
  c.Layer(body, line);
  // The face is drawn on the finished picture, so the line round the body leaves it alone. The
  // eyes sit 3 pixels either side of the head's middle at 18.
  c.Set(15, 14, line);
  c.Set(21, 14, line);
  c.Line(15, 17, 21, 17, line);
  for (int x = 15; x <= 21; x += 2) c.Set(x, 18, line);
  return c;
}

Canvas Cart() {
  const Colour iron = Rgb(0x3A3A40);
  Canvas c(72, 44);
  // Shafts out to the left.
  Canvas shafts(72, 44);
  shafts.Poly({{1, 26}, {16, 27}, {16, 29}, {1, 29}}, kWoodDark);
  c.Layer(shafts, kWoodLine);
  // The box, with a load of hay heaped on it.
  Canvas box(72, 44);
  // The hay is a whole ellipse, shaded while it stands alone; the boards from row 18 down then
  // hide its lower part, so it looks heaped inside the box.
  box.Ellipse(42, 14, 24, 11, kStraw);
  box.EdgeShade(kStraw, kStrawLight, 0, -1, 2);
  box.EdgeShade(kStraw, kStrawDark, 1, 0, 2);
  for (int x = 22; x < 64; x += 4) box.Paint(x, 10 + (x % 3), kStrawDark);
  box.Rect(14, 18, 69, 31, kWood);
  for (int y = 22; y < 31; y += 4) box.Line(15, y, 68, y, kWoodDark);
  box.Rect(14, 18, 69, 18, kWoodLight);
  box.Rect(16, 18, 17, 31, kWoodDark);
  box.Rect(66, 18, 67, 31, kWoodDark);
  c.Layer(box, kWoodLine);
  // The big spoked wheel.
  Canvas wheel(72, 44);
  wheel.Ellipse(44, 32, 11, 11, iron);
  wheel.Ellipse(44, 32, 9, 9, kWood);
  // Drawing with the clear colour erases: it cuts the middle out of the wheel, so the cart's box
  // shows between the spokes once the wheel is laid on.
  wheel.Ellipse(44, 32, 7, 7, kClear);
  for (int a = 0; a < 8; ++a) {
    const double t = a * M_PI / 4;
    // Spokes 45 degrees apart reach to radius 8, inside the wooden rim between 7 and 9. The one at
    // 45 degrees ends at (50, 38).
    wheel.Line(44, 32, static_cast<int>(std::lround(44 + 8 * std::cos(t))), static_cast<int>(std::lround(32 + 8 * std::sin(t))),
               kWoodDark);
  }
  // The hub goes on last to cover the point where the spokes meet.
  wheel.Ellipse(44, 32, 2, 2, iron);
  c.Layer(wheel, kWoodLine);
  return c;
}

Canvas SignPost() {
  Canvas c(30, 42);
  Canvas post(30, 42);
  post.Rect(13, 8, 16, 41, kWood);
  post.EdgeShade(kWood, kWoodDark, 1, 0, 1);
  c.Layer(post, kWoodLine);
  // An arrow board pointing the way, with a painted arrow.
  Canvas board(30, 42);
  // The board's base is the light wood tone, with plain wood as its shade, so it stands out from
  // the darker post behind it.
  board.Poly({{1, 4}, {22, 4}, {28, 10}, {22, 16}, {1, 16}}, kWoodLight);
  for (int y = 8; y < 16; y += 4) board.Line(2, y, 24, y, kWood);
  board.EdgeShade(kWoodLight, kWood, 1, 1, 1);
  c.Layer(board, kWoodLine);
  c.Line(6, 10, 20, 10, Rgb(0xF2F0E8));
  c.Line(17, 7, 20, 10, Rgb(0xF2F0E8));
  c.Line(17, 13, 20, 10, Rgb(0xF2F0E8));
  return c;
}

Canvas Flowers() {
  Canvas c(32, 16);
  const struct { int x, y; Colour petal, centre; } blooms[] = {
      {4, 5, Rgb(0xE83838), Rgb(0xFFE040)},  {11, 3, Rgb(0xFFFFFF), Rgb(0xF0C020)}, {17, 6, Rgb(0xF0D020), Rgb(0xB06010)},
      {24, 3, Rgb(0xB060E0), Rgb(0xFFF0A0)}, {28, 7, Rgb(0xE83838), Rgb(0xFFE040)}, {8, 9, Rgb(0xFF90C0), Rgb(0xFFF0A0)},
      {21, 10, Rgb(0xFFFFFF), Rgb(0xF0C020)}};
  Canvas stems(32, 16);
  for (const auto& b : blooms) {
    // The foot leans by x % 3 - 1, so -1, 0 or 1: the bloom at 11 leans right and the one at 24
    // left. Stems end on row 14, which leaves the last row for the outline.
    stems.Line(b.x, b.y + 2, b.x + (b.x % 3) - 1, 14, kLeaf);
    stems.Set(b.x + 1, b.y + 5, kLeafLight);
  }
  c.Layer(stems, kLeafLine);
  Canvas heads(32, 16);
  for (const auto& b : blooms) {
    // Two crossed strokes of three pixels make the petals, and the centre is set last, over the
    // crossing.
    heads.Rect(b.x - 1, b.y, b.x + 1, b.y, b.petal);
    heads.Rect(b.x, b.y - 1, b.x, b.y + 1, b.petal);
    heads.Set(b.x, b.y, b.centre);
  }
  c.Layer(heads, Rgb(0x3A1A20));
  return c;
}

Canvas GrassTuft() {
  Canvas c(22, 12);
  const int blades[][4] = {{3, 11, 1, 4}, {6, 11, 5, 1}, {9, 11, 10, 3}, {11, 11, 13, 0}, {13, 11, 16, 4},
                           {16, 11, 19, 2}, {8, 11, 6, 5}, {18, 11, 20, 6}};
  for (const auto& b : blades) {
    c.Line(b[0], b[1], b[2], b[3], kLeaf);
    // A darker copy one pixel to the right, its tip a row lower, gives each blade a shaded side.
    c.Line(b[0] + 1, b[1], b[2] + 1, b[3] + 1, kLeafDark);
  }
  c.EdgeShade(kLeaf, kLeafLight, -1, 0, 1);
  c.Outline(kLeafLine);
  return c;
}

// The last puff is wide and flat and joins the round ones into a single base.
Canvas SmallCloud() { return Cloud(52, 22, {{14, 14, 11, 6}, {26, 9, 11, 7}, {38, 13, 11, 6}, {26, 15, 22, 5}}); }

Canvas LargeCloud() {
  return Cloud(100, 38, {{18, 25, 15, 9}, {36, 16, 17, 12}, {56, 12, 17, 10}, {74, 19, 15, 10}, {86, 26, 11, 7},
                         {50, 27, 44, 8}});
}

Canvas Sun() {
  const Colour yellow = Rgb(0xFFE040), light = Rgb(0xFFF8B0), orange = Rgb(0xFFA020), line = Rgb(0xC05A00);
  Canvas c(38, 38);
  // Short rays all round, then the disc.
  for (int a = 0; a < 12; ++a) {
    // Each ray spans 0.4 radians, about 23 of the 30 degrees it has, so gaps stay between rays.
    // They start at the disc's radius of 12 and end at 17.5, which leaves a pixel for the outline.
    const double t = a * M_PI / 6, s = 0.2;
    c.Poly({{19 + 12 * std::cos(t - s), 19 + 12 * std::sin(t - s)},
            {19 + 17.5 * std::cos(t), 19 + 17.5 * std::sin(t)},
            {19 + 12 * std::cos(t + s), 19 + 12 * std::sin(t + s)}},
           orange);
  }
  c.Ellipse(19, 19, 12, 12, yellow);
  c.EdgeShade(yellow, orange, 1, 1, 2);
  c.PaintEllipse(15, 15, 5, 4, light);
  c.Outline(line);
  return c;
}

Canvas Moon() {
  const Colour face = Rgb(0xF4F2DC), shade = Rgb(0xC8C6B0), crater = Rgb(0xB0AE98), line = Rgb(0x6A6A78);
  Canvas c(36, 36);
  c.Ellipse(18, 18, 16, 16, face);
  // The shade along the lower right is laid first; the craters are then painted over it and cannot
  // spill off the disc.
  c.EdgeShade(face, shade, 1, 1, 3);
  for (const auto& k : std::initializer_list<Clump>{{13, 12, 4, 3.5}, {23, 22, 5, 4}, {22, 10, 2.5, 2}, {11, 23, 2, 2},
                                                   {27, 15, 1.8, 1.8}})
    c.PaintEllipse(k.x, k.y, k.rx, k.ry, crater);
  c.PaintEllipse(12, 11, 2, 1.5, shade);
  c.Outline(line);
  return c;
}

namespace {

// A star: one bright pixel, and for the big ones four short rays.
void Star(Canvas& c, int x, int y, bool big, Colour core, Colour ray) {
  c.Set(x, y, core);
  if (!big) return;
  c.Set(x - 1, y, ray);
  c.Set(x + 1, y, ray);
  c.Set(x, y - 1, ray);
  c.Set(x, y + 1, ray);
}

}  // namespace

Canvas Stars() {
  Canvas c(120, 44);
  Dice d{11};
  for (int i = 0; i < 34; ++i) {
    // The ranges, 2 to 117 and 2 to 41, keep the rays of a big star inside the canvas.
    const int x = 2 + d.Next(116), y = 2 + d.Next(40);
    // Size and tint follow separate cycles of 2 and 3, so warm and white stars both come in either
    // size.
    const bool big = i % 2 == 0;
    Star(c, x, y, big, i % 3 == 0 ? Rgb(0xFFF4C0) : Rgb(0xFFFFFF), Rgb(0x8898D0));
  }
  return c;
}

Canvas DaySky() {
  return Bands(270, 48, {Rgb(0x4C98E0), Rgb(0x56A0E6), Rgb(0x62ACEA), Rgb(0x70B6EE), Rgb(0x80C0F2), Rgb(0x92CAF4),
                         Rgb(0xA4D4F6), Rgb(0xB6DEF8)});
}

Canvas DuskSky() {
  return Bands(270, 48, {Rgb(0x2A2058), Rgb(0x3C2664), Rgb(0x56306C), Rgb(0x763A70), Rgb(0x9A4270), Rgb(0xBE5062),
                         Rgb(0xDE6A4C), Rgb(0xF08E46)});
}

Canvas NightSky() {
  Canvas c = Bands(270, 48, {Rgb(0x060A1E), Rgb(0x0A1028), Rgb(0x0E1632), Rgb(0x121C3C), Rgb(0x162246)});
  Dice d{23};
  // Later stars overwrite earlier ones where they meet. Every seventh is big, and its rays still
  // fit because y stays within 1 to 45.
  for (int i = 0; i < 40; ++i) {
    const int x = 2 + d.Next(266), y = 1 + d.Next(45);
    Star(c, x, y, i % 7 == 0, i % 3 == 0 ? Rgb(0xFFF0B0) : Rgb(0xE8ECFF), Rgb(0x6070A8));
  }
  return c;
}

Canvas NightField() {
  const Colour grass = Rgb(0x16301E), dark = Rgb(0x0E2216), lit = Rgb(0x284C34), moon = Rgb(0x3C6248);
  Canvas c(270, 130);
  c.Rect(0, 0, 269, 129, grass);
  Dice d{31};
  // Tufts of grass in the dark, a few catching the moonlight.
  for (int i = 0; i < 260; ++i) {
    const int x = d.Next(270), y = d.Next(130);
    // A root with two blades in a V. Roots may fall on the border, where Set drops what hangs
    // over.
    c.Set(x, y, dark);
    c.Set(x + 1, y - 1, dark);
    c.Set(x - 1, y - 1, i % 3 == 0 ? lit : dark);
    // Every ninth tuft is also a third one, so the moonlit tip always tops a blade in the lit
    // colour.
    if (i % 9 == 0) c.Set(x - 1, y - 2, moon);
  }
  return c;
}

Canvas BarnAtNight() {
  // The barn is darkened first; lamps drawn before that would be dimmed along with the walls.
  Canvas c = AtNight(Barn());
  // Lamplight in the windows and the hayloft.
  const Colour lamp = Rgb(0xF0C048), lampLight = Rgb(0xFFE890);
  // wx is the left side of a window, lit as four panes with a bar of two columns and one row left
  // dark between them. The positions are fixed, so they must follow the windows that Barn() draws.
  for (int wx : {36, 168}) {
    c.Rect(wx + 3, 87, wx + 9, 92, lampLight);
    c.Rect(wx + 12, 87, wx + 18, 92, lamp);
    c.Rect(wx + 3, 94, wx + 9, 100, lamp);
    c.Rect(wx + 12, 94, wx + 18, 100, lamp);
  }
  return c;
}

Canvas TreeAtNight() { return AtNight(Tree()); }

Canvas Board() {
  const Colour plank = Rgb(0xE2C08A), plankLight = Rgb(0xF4DCB0), plankDark = Rgb(0xB8925C);
  Canvas c(96, 22);
  c.Rect(0, 0, 95, 20, plank);
  c.Line(0, 10, 95, 10, plankDark);
  // The joints of the upper plank, at 30 and 71, are set off from the lower one's at 52, as in
  // real boarding.
  for (int x : {30, 71}) c.Line(x, 0, x, 9, plankDark);
  c.Line(52, 11, 52, 20, plankDark);
  c.EdgeShade(plank, plankLight, -1, -1, 1);
  c.EdgeShade(plank, plankDark, 1, 1, 1);
  // The dark bottom and right lines come after the shading. Row 21 has to be clear until then, or
  // row 20 would not be seen as an edge and would get no shade.
  for (int x = 0; x < 96; ++x) c.Set(x, 21, kWoodLine);
  for (int y = 0; y < 22; ++y) c.Set(95, y, kWoodLine);
  c.Set(92, 3, kWoodLine);
  c.Set(92, 16, kWoodLine);
  return c;
}

}  // namespace art
