// The ten levels of the campaign, gentle first. Every sprite turns at limits
// that keep it on the playfield: a walker's right limit is its right edge,
// so it stays at most its speed past that line; the left and top limits are
// its left and top edges. Raiders go behind the trees and barns of the front
// layer; the HP text at the top left stays on open sky.
//
// The curve, as people play it (varnok-replay --autoplay --player): a new
// player wins the first levels, a casual one the first six, a skilled one
// every level with less to spare as they go on, as an expert does. Later levels open with raiders that show after a second and
// attack when they hide two seconds later, before any kill has added to the
// player's hit points; waves of sprites that show later keep every level
// going for a while. No raider needs more than twelve shots.
#include "campaign.h"
#include "level/kinds.h"

namespace {

// A sprite that walks to and fro between left and right (its right edge).
SpriteSpec Walk(int kind, int x, int y, int left, int right, int speed, int hp = 1) {
  SpriteSpec s;
  s.Kind = kind;
  s.X = x;
  s.Y = y;
  s.HP = hp;
  s.LimitLeft = left;
  s.LimitRight = right;
  s.SpeedX = speed;
  return s;
}

// A sprite that goes up and down between top and bottom (its bottom edge).
SpriteSpec Pace(int kind, int x, int y, int top, int bottom, int speed, int hp = 1) {
  SpriteSpec s;
  s.Kind = kind;
  s.X = x;
  s.Y = y;
  s.HP = hp;
  s.LimitTop = top;
  s.LimitBottom = bottom;
  s.SpeedY = speed;
  return s;
}

// A sprite that bounces about in a box.
SpriteSpec Fly(int kind, int x, int y, int left, int right, int top, int bottom, int sx, int sy, int hp = 1) {
  SpriteSpec s = Walk(kind, x, y, left, right, sx, hp);
  s.LimitTop = top;
  s.LimitBottom = bottom;
  s.SpeedY = sy;
  return s;
}

SpriteSpec Stand(int kind, int x, int y, int hp = 1) {
  SpriteSpec s;
  s.Kind = kind;
  s.X = x;
  s.Y = y;
  s.HP = hp;
  return s;
}

// Shown at the start; then hides for hide seconds after every show seconds.
// Gunmen and black wolves attack each time they hide.
SpriteSpec Hides(SpriteSpec s, int show, int hide) {
  s.ShowHide = true;
  s.Show = show;
  s.Hide = hide;
  return s;
}

// Hidden at the start and shows after `after` seconds; with show above 0 it
// then keeps hiding (for `after` seconds) and showing (for show seconds).
SpriteSpec Appears(SpriteSpec s, int after, int show = 0) {
  s.ShowHide = true;
  s.Show = show;
  s.Hide = after;
  s.Hidden = true;
  return s;
}

SceneSpec Back(int kind, int x, int y) { return {kind, x, y, false}; }
SceneSpec Front(int kind, int x, int y) { return {kind, x, y, true}; }

void Add(std::vector<AreaSpec>& a, int swatch, int x, int y, int w, int h) { a.push_back({swatch, x, y, w, h}); }

// A day sky with the sun and a few clouds.
void DaySky(std::vector<AreaSpec>& a, int width, int height, int sunX) {
  Add(a, Cyan, 0, 0, width, height);
  Add(a, Yellow, sunX, 8, 26, 26);
  Add(a, White, width / 4, 12, 56, 12);
  Add(a, White, width / 4 + 14, 6, 26, 8);
  Add(a, White, width * 3 / 5, 20, 64, 11);
}

// A pond with rounded-off corners and a glint of light on it.
void Pond(std::vector<AreaSpec>& a, int x, int y, int w, int h) {
  Add(a, Blue, x + 10, y, w - 20, h);
  Add(a, Blue, x, y + 8, w, h - 16);
  Add(a, Cyan, x + w / 5, y + h / 4, w / 3, 4);
}

// A field of wheat with furrows of grass.
void Wheat(std::vector<AreaSpec>& a, int x, int y, int w, int h, int rows) {
  Add(a, Yellow, x, y, w, h);
  for (int r = 1; r <= rows; ++r) Add(a, Green, x, y + r * h / (rows + 1), w, 4);
}

// A white fence of two rails between two posts.
void Fence(std::vector<AreaSpec>& a, int x, int y, int w) {
  Add(a, White, x, y + 4, w, 3);
  Add(a, White, x, y + 14, w, 3);
  Add(a, White, x, y, 4, 22);
  Add(a, White, x + w - 4, y, 4, 22);
}

LevelSpec Level1() {
  LevelSpec l;
  l.File = "level1.ini";
  l.Name = "Morning Pasture";
  l.Desc = "Grey wolves prowl the pasture, a few at a time. Shoot them, and save the sheep, the pig and the cow!";
  l.Midi = "farm1.mid";
  l.Next = "level2.ini";
  DaySky(l.Areas, 494, 50, 446);
  Wheat(l.Areas, 20, 64, 140, 56, 2);
  Fence(l.Areas, 16, 124, 148);
  Add(l.Areas, LightGrey, 352, 193, 34, 203);  // the path from the barn door
  Pond(l.Areas, 30, 286, 140, 70);
  Add(l.Areas, Red, 190, 372, 4, 4);  // poppies
  Add(l.Areas, Red, 206, 380, 4, 4);
  Add(l.Areas, Red, 224, 370, 4, 4);

  l.Sprites = {
      Walk(kGreyWolfLeft, 300, 250, 110, 490, 1),
      Walk(kGreyWolfRight, 150, 160, 40, 300, 1),
      Walk(kSheepLeft, 60, 200, 20, 170, 1),
      Stand(kSheepRight, 120, 226),
      Walk(kPigLeft, 250, 294, 190, 330, 1),
      Appears(Walk(kGreyWolfLeft, 250, 342, 180, 480, 1), 5),
      Appears(Walk(kGreyWolfRight, 40, 100, 20, 200, 1), 5),
      Appears(Walk(kGreyWolfLeft, 330, 120, 200, 490, 1), 10),
      Appears(Stand(kCowLeft, 420, 300), 10),
      Appears(Walk(kGreyWolfRight, 60, 330, 20, 240, 1), 14),
      Appears(Walk(kGreyWolfLeft, 260, 180, 200, 490, 1), 14),
  };
  l.Scenery = {
      Back(Barn, 255, 24),
      Back(Tree, 175, 42),
      Front(Tree, 400, 214),
      Back(Hole, 120, 374),
  };
  return l;
}

LevelSpec Level2() {
  LevelSpec l;
  l.File = "level2.ini";
  l.Name = "Pig Pen Panic";
  l.Desc = "The wolves want bacon and come in packs. Guard the pigs, and mind the wolf that keeps ducking out of sight.";
  l.Midi = "farm6.mid";
  l.Next = "level3.ini";
  l.Cheat = "OINKOINK";
  DaySky(l.Areas, 494, 46, 440);
  // The pig pen: four white rails and a bed of straw.
  Add(l.Areas, White, 30, 252, 170, 3);
  Add(l.Areas, White, 30, 352, 170, 3);
  Add(l.Areas, White, 30, 252, 3, 103);
  Add(l.Areas, White, 197, 252, 3, 103);
  Add(l.Areas, Yellow, 40, 318, 64, 30);
  Add(l.Areas, LightGrey, 345, 229, 36, 96);  // the yard before the barn door
  Add(l.Areas, LightGrey, 200, 300, 145, 25);
  Pond(l.Areas, 390, 330, 96, 56);

  l.Sprites = {
      Walk(kPigLeft, 100, 262, 36, 196, 1),
      Walk(kPigRight, 60, 306, 36, 196, 1),
      Stand(kSheepLeft, 430, 286),
      Walk(kGreyWolfLeft, 350, 120, 10, 490, 2),
      Walk(kGreyWolfRight, 100, 360, 10, 380, 1),
      Hides(Walk(kGreyWolfLeft, 300, 220, 210, 480, 1), 3, 3),
      Appears(Walk(kGreyWolfRight, 360, 170, 250, 480, 2), 5),
      Appears(Walk(kGreyWolfLeft, 200, 330, 10, 400, 1), 6),
      Appears(Walk(kGreyWolfRight, 40, 110, 10, 300, 2), 11),
      Appears(Walk(kGreyWolfLeft, 400, 350, 220, 490, 2), 11),
      Appears(Stand(kPigLeft, 445, 330), 12),
      Appears(Walk(kGreyWolfRight, 150, 180, 10, 330, 2), 16),
  };
  l.Scenery = {
      Back(Tree, 90, 40),
      Front(Barn, 250, 60),
      Front(Tree, 205, 188),
      Back(Hole, 300, 340),
      Back(Hole, 40, 214),
  };
  return l;
}

LevelSpec Level3() {
  LevelSpec l;
  l.File = "level3.ini";
  l.Name = "Cow Crossing";
  l.Desc = "Cows cross the farm road. Tough wolves take two shots, and one of them ducks out of sight now and then.";
  l.Midi = "farm2.mid";
  l.Next = "level4.ini";
  DaySky(l.Areas, 494, 44, 450);
  Wheat(l.Areas, 340, 60, 144, 104, 3);
  // The farm road with its dashes.
  Add(l.Areas, LightGrey, 0, 232, 494, 44);
  for (int x = 20; x < 494; x += 80) Add(l.Areas, Yellow, x, 252, 34, 4);
  Pond(l.Areas, 24, 300, 116, 72);

  l.Sprites = {
      Pace(kCowLeft, 200, 300, 180, 380, 1),
      Pace(kCowRight, 300, 190, 170, 300, 1),
      Stand(kSheepRight, 150, 346),
      Walk(kGreyWolfLeft, 300, 238, 10, 490, 2, 2),
      Walk(kGreyWolfRight, 100, 140, 10, 330, 1, 2),
      Hides(Walk(kGreyWolfLeft, 420, 330, 250, 490, 2, 2), 3, 3),
      Appears(Walk(kGreyWolfRight, 60, 190, 10, 240, 2, 2), 5),
      Appears(Walk(kGreyWolfLeft, 380, 120, 200, 490, 2), 7),
      Appears(Walk(kGreyWolfRight, 20, 300, 10, 180, 2, 2), 12),
      Appears(Walk(kGreyWolfLeft, 440, 200, 300, 490, 2, 2), 13),
      Appears(Pace(kCowLeft, 40, 100, 90, 260, 1), 13),
      Appears(Walk(kGreyWolfRight, 240, 100, 120, 400, 2, 2), 18),
  };
  // An orchard along the top; its middle tree stands in front of the wolves.
  l.Scenery = {
      Back(Tree, 10, 30),
      Front(Tree, 120, 36),
      Back(Tree, 230, 26),
      Front(Tree, 400, 228),
      Back(Blood, 220, 286),
      Back(Hole, 330, 322),
  };
  return l;
}

LevelSpec Level4() {
  LevelSpec l;
  l.File = "level4.ini";
  l.Name = "Wings Over Wheat";
  l.Desc = "Three gunmen step out at once and fire each time they duck away; then winged wolves swoop in. Keep the dog and the flock safe.";
  l.Midi = "farm7.mid";
  l.Next = "level5.ini";
  l.Cheat = "FLYSWATTER";
  DaySky(l.Areas, 494, 60, 455);
  Wheat(l.Areas, 0, 150, 494, 150, 4);
  Add(l.Areas, LightGrey, 105, 233, 34, 163);  // the track from the barn door
  Fence(l.Areas, 250, 304, 140);

  l.Sprites = {
      Appears(Stand(kGunman, 300, 240, 4), 1, 2),
      Appears(Stand(kGunman, 60, 150, 4), 1, 2),
      Appears(Stand(kGunman, 420, 120, 4), 1, 2),
      Appears(Fly(kWingedWolfLeft, 200, 70, 110, 480, 60, 200, 2, 1, 2), 4),
      Appears(Walk(kGreyWolfLeft, 300, 330, 160, 390, 2, 2), 4, 3),
      Appears(Fly(kWingedWolfRight, 300, 120, 120, 490, 60, 260, 2, 1, 2), 5),
      Appears(Fly(kWingedWolfLeft, 150, 160, 100, 480, 70, 300, 2, 2, 2), 8),
      Appears(Fly(kWingedWolfRight, 250, 100, 150, 480, 60, 240, 3, 1, 2), 12),
      Appears(Walk(kGreyWolfRight, 30, 200, 10, 160, 2, 2), 14),
      Appears(Fly(kWingedWolfLeft, 330, 180, 200, 480, 80, 320, 2, 2, 3), 20),
      Appears(Stand(kDogRight, 180, 340), 6),
      Appears(Walk(kSheepLeft, 40, 345, 10, 100, 1), 9),
      Appears(Stand(kSheepRight, 204, 296), 13),
      Appears(Stand(kCowRight, 170, 240), 16),
  };
  l.Scenery = {
      Back(Barn, 10, 64),
      Back(Tree, 300, 22),
      Back(Tree, 392, 40),
      Back(Fire, 372, 266),
      Front(Fire, 335, 262),
      Front(Tree, 400, 236),
  };
  return l;
}

LevelSpec Level5() {
  LevelSpec l;
  l.File = "level5.ini";
  l.Name = "Gunman's Barn";
  l.Desc = "Gunmen come out three at a time, five shots each, and fire every time they duck away. Get them while they show!";
  l.Midi = "farm3.mid";
  l.Next = "level6.ini";
  l.Width = 540;
  l.Height = 420;
  DaySky(l.Areas, 540, 50, 500);
  Add(l.Areas, LightGrey, 255, 209, 40, 211);  // the path from the barn door
  Wheat(l.Areas, 400, 60, 130, 90, 2);
  Pond(l.Areas, 20, 300, 120, 80);
  Fence(l.Areas, 16, 258, 128);

  l.Sprites = {
      Appears(Stand(kGunman, 110, 160, 5), 1, 2),
      Appears(Stand(kGunman, 400, 170, 5), 1, 2),
      Appears(Stand(kGunman, 258, 330, 5), 1, 2),
      Appears(Walk(kGreyWolfLeft, 300, 300, 150, 530, 2, 2), 5),
      Appears(Walk(kGreyWolfRight, 100, 380, 10, 400, 2, 2), 4),
      Appears(Stand(kGunman, 258, 216, 5), 15, 2),
      Appears(Walk(kGreyWolfLeft, 420, 120, 390, 530, 2), 6),
      Appears(Walk(kGreyWolfRight, 200, 120, 10, 330, 3, 2), 12),
      Appears(Stand(kGunman, 400, 300, 5), 15, 2),
      Appears(Stand(kGunman, 40, 300, 5), 15, 2),
      Appears(Walk(kGreyWolfLeft, 350, 260, 200, 530, 3, 2), 22),
      Appears(Walk(kCowLeft, 60, 220, 20, 150, 1), 7),
      Appears(Stand(kPigRight, 370, 378), 12),
      Appears(Walk(kPigLeft, 320, 345, 150, 340, 1), 18),
  };
  l.Scenery = {
      Back(Barn, 160, 40),
      Back(Tree, 20, 60),
      Front(Tree, 445, 250),
      Back(Hole, 210, 396),
      Back(Blood, 160, 330),
  };
  return l;
}

LevelSpec Level6() {
  LevelSpec l;
  l.File = "level6.ini";
  l.Name = "Black Wolf Night";
  l.Desc = "Under the full moon four black wolves come out of the dark at once, and each howl as one slinks off chills your blood.";
  l.Midi = "farm8.mid";
  l.Next = "level7.ini";
  l.Cheat = "FULLMOON";
  l.Width = 540;
  l.Height = 420;
  Add(l.Areas, Black, 0, 0, 540, 64);     // the night sky
  Add(l.Areas, LightGrey, 0, 0, 92, 20);  // a signboard for the hit points
  Add(l.Areas, Yellow, 470, 10, 26, 26);  // the full moon
  for (int i = 0; i < 9; ++i) Add(l.Areas, White, 110 + i * 41, 8 + (i * 17) % 44, 2, 2);
  Pond(l.Areas, 370, 322, 150, 70);
  Add(l.Areas, LightGrey, 244, 356, 47, 6);  // stones round the camp fire

  l.Sprites = {
      Appears(Walk(kBlackWolfLeft, 300, 150, 100, 530, 2, 5), 1, 2),
      Appears(Walk(kBlackWolfRight, 200, 240, 10, 400, 2, 5), 1, 2),
      Appears(Walk(kBlackWolfLeft, 420, 300, 250, 530, 2, 5), 1, 2),
      Appears(Walk(kBlackWolfRight, 100, 290, 10, 340, 2, 5), 1, 2),
      Appears(Walk(kBlackWolfLeft, 420, 110, 300, 530, 3, 4), 8, 2),
      Appears(Walk(kGreyWolfRight, 250, 380, 10, 350, 3), 12),
      Appears(Walk(kBlackWolfRight, 60, 200, 10, 250, 2, 4), 14, 2),
      Appears(Walk(kBlackWolfLeft, 380, 330, 250, 530, 3, 4), 14, 2),
      Appears(Walk(kGreyWolfLeft, 450, 200, 300, 530, 3, 2), 24),
      Appears(Stand(kSheepLeft, 200, 316), 5),
      Appears(Stand(kSheepRight, 440, 272), 10),
      Appears(Walk(kSheepLeft, 120, 80, 100, 260, 1), 16),
      Appears(Stand(kPigLeft, 30, 370), 20),
  };
  l.Scenery = {
      Back(Barn, 300, 50),
      Back(Tree, 10, 70),
      Front(Tree, 150, 120),
      Back(Fire, 250, 330),
      Back(Blood, 90, 250),
  };
  return l;
}

LevelSpec Level7() {
  LevelSpec l;
  l.File = "level7.ini";
  l.Name = "Harvest Fire";
  l.Desc = "The pack leader takes twelve shots: he prowls, hides and comes back, while his pack of black wolves howls around him.";
  l.Midi = "farm4.mid";
  l.Next = "level8.ini";
  l.Width = 540;
  l.Height = 420;
  DaySky(l.Areas, 540, 48, 480);
  Wheat(l.Areas, 0, 170, 260, 130, 3);
  Wheat(l.Areas, 300, 230, 240, 110, 2);
  Add(l.Areas, LightGrey, 260, 180, 40, 240);
  Pond(l.Areas, 20, 330, 110, 70);

  l.Sprites = {
      Appears(Walk(kMarkedBlackWolfLeft, 120, 200, 20, 300, 1, 12), 1, 3),
      Appears(Walk(kMarkedBlackWolfRight, 300, 250, 150, 530, 2, 5), 1, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 400, 130, 240, 530, 3, 5), 1, 2),
      Appears(Walk(kBlackWolfLeft, 100, 360, 140, 530, 2, 5), 1, 2),
      Appears(Walk(kGreyWolfRight, 200, 100, 10, 250, 3, 2), 9),
      Appears(Walk(kMarkedBlackWolfRight, 480, 360, 140, 530, 3, 4), 12, 2),
      Appears(Walk(kGreyWolfLeft, 300, 380, 140, 530, 3, 2), 20),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 290, 10, 300, 3, 4), 20, 2),
      Appears(Stand(kCowLeft, 160, 340), 8),
      Appears(Stand(kCowRight, 480, 290), 14),
      Appears(Walk(kPigRight, 360, 184, 320, 500, 1), 27),
  };
  l.Scenery = {
      Back(Barn, 300, 12),
      Back(Fire, 60, 180),
      Back(Fire, 200, 260),
      Front(Fire, 330, 300),
      Front(Fire, 420, 240),
      Front(Tree, 190, 104),
      Back(Blood, 400, 390),
      Back(Hole, 150, 310),
  };
  return l;
}

LevelSpec Level8() {
  LevelSpec l;
  l.File = "level8.ini";
  l.Name = "Hidden Hollow";
  l.Desc = "In the hollow nothing stays where you saw it: gunmen and black wolves slip out of sight and come back, and the animals come out one by one.";
  l.Midi = "farm9.mid";
  l.Next = "level9.ini";
  l.Cheat = "PEEKABOO";
  l.Width = 600;
  l.Height = 450;
  DaySky(l.Areas, 600, 44, 540);
  Pond(l.Areas, 230, 300, 150, 80);
  Add(l.Areas, LightGrey, 0, 250, 230, 26);
  Add(l.Areas, LightGrey, 380, 250, 220, 26);
  Add(l.Areas, LightGrey, 200, 276, 30, 174);

  l.Sprites = {
      Appears(Stand(kGunman, 345, 180, 6), 1, 2),
      Appears(Walk(kBlackWolfRight, 520, 130, 300, 590, 2, 6), 1, 2),
      Appears(Walk(kBlackWolfLeft, 100, 300, 10, 400, 2, 6), 1, 2),
      Appears(Walk(kBlackWolfLeft, 300, 245, 10, 590, 2, 6), 1, 2),
      Appears(Walk(kGreyWolfRight, 100, 120, 10, 590, 3, 2), 5, 2),
      Appears(Walk(kBlackWolfLeft, 400, 380, 10, 590, 3, 5), 8, 2),
      Appears(Fly(kWingedWolfLeft, 200, 60, 100, 590, 50, 240, 3, 2, 3), 10, 2),
      Appears(Stand(kGunman, 90, 330, 5), 12, 2),
      Appears(Walk(kMarkedBlackWolfRight, 500, 200, 250, 590, 3, 5), 12, 2),
      Appears(Walk(kBlackWolfRight, 50, 410, 10, 590, 4, 5), 20, 2),
      Appears(Stand(kGunman, 250, 300, 5), 20, 2),
      Appears(Stand(kDogRight, 250, 410), 6),
      Appears(Stand(kSheepLeft, 300, 400), 11),
      Appears(Stand(kPigLeft, 20, 190), 16),
      Appears(Walk(kSheepRight, 450, 80, 300, 590, 1), 30),
  };
  l.Scenery = {
      Front(Tree, 70, 205),
      Front(Tree, 250, 110),
      Front(Tree, 480, 160),
      Front(Tree, 390, 284),
      Back(Tree, 10, 40),
      Back(Tree, 130, 30),
      Back(Tree, 505, 60),
      Back(Tree, 420, 24),
      Back(Hole, 175, 335),
      Back(Blood, 500, 424),
  };
  return l;
}

LevelSpec Level9() {
  LevelSpec l;
  l.File = "level9.ini";
  l.Name = "Siege of the Barn";
  l.Desc = "Gunmen and black wolves have the barn surrounded and come at it from every side, wave after wave. Hold the yard until the last one falls.";
  l.Midi = "farm10.mid";
  l.Next = "level10.ini";
  l.Width = 600;
  l.Height = 450;
  DaySky(l.Areas, 600, 52, 560);
  Add(l.Areas, LightGrey, 150, 280, 300, 60);  // the yard
  Wheat(l.Areas, 460, 70, 130, 150, 3);
  Pond(l.Areas, 20, 360, 120, 70);
  Fence(l.Areas, 150, 344, 300);

  l.Sprites = {
      Appears(Stand(kGunman, 100, 150, 6), 1, 2),
      Appears(Stand(kGunman, 540, 386, 6), 1, 2),
      Appears(Walk(kBlackWolfLeft, 300, 390, 10, 590, 3, 6), 1, 2),
      Appears(Walk(kBlackWolfRight, 300, 290, 10, 590, 3, 6), 1, 2),
      Appears(Walk(kBlackWolfLeft, 100, 80, 10, 450, 4, 5), 9, 2),
      Appears(Walk(kGreyWolfLeft, 400, 400, 150, 590, 4, 2), 4),
      Appears(Stand(kGunman, 280, 60, 6), 9, 2),
      Appears(Fly(kWingedWolfRight, 200, 100, 50, 590, 60, 260, 4, 2, 3), 15, 2),
      Appears(Walk(kMarkedBlackWolfRight, 500, 360, 150, 590, 4, 5), 19, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 230, 10, 300, 4, 5), 19, 2),
      Appears(Stand(kGunman, 420, 200, 6), 27, 2),
      Appears(Walk(kBlackWolfRight, 150, 330, 10, 590, 4, 5), 30, 2),
      Appears(Stand(kCowLeft, 180, 296), 8),
      Appears(Stand(kSheepLeft, 400, 296), 14),
      Appears(Walk(kDogRight, 80, 310, 10, 140, 1), 20),
      Appears(Stand(kSheepRight, 40, 180), 26),
      Appears(Stand(kPigRight, 470, 404), 33),
  };
  l.Scenery = {
      Front(Barn, 190, 90),
      Back(Tree, 10, 60),
      Front(Tree, 470, 210),
      Back(Fire, 160, 400),
      Front(Fire, 430, 250),
      Back(Blood, 330, 352),
      Back(Blood, 250, 416),
      Back(Hole, 460, 414),
  };
  return l;
}

LevelSpec Level10() {
  LevelSpec l;
  l.File = "level10.ini";
  l.Name = "Last Stand";
  l.Desc = "Everything that ever raided the farm comes back: gunmen, black and winged wolves, and two pack leaders of twelve shots each. Make it count.";
  l.Midi = "farm5.mid";
  l.Next = "end";
  l.Cheat = "LASTSTAND";
  l.LevelType = 2;
  l.Width = 600;
  l.Height = 450;
  Add(l.Areas, Black, 0, 0, 600, 30);  // dusk, and the glow of the fires
  Add(l.Areas, Red, 0, 30, 600, 10);
  Add(l.Areas, Yellow, 0, 40, 600, 6);
  Add(l.Areas, LightGrey, 0, 0, 92, 20);  // a signboard for the hit points
  Wheat(l.Areas, 0, 300, 240, 150, 3);
  Add(l.Areas, LightGrey, 240, 250, 50, 200);
  Pond(l.Areas, 430, 340, 140, 80);

  l.Sprites = {
      Appears(Stand(kGunman, 90, 120, 7), 1, 2),
      Appears(Stand(kGunman, 430, 150, 7), 1, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 140, 330, 10, 590, 4, 12), 1, 3),
      Appears(Walk(kBlackWolfRight, 300, 200, 10, 590, 4, 7), 1, 2),
      Appears(Fly(kWingedWolfLeft, 200, 60, 50, 590, 50, 250, 4, 3, 3), 8, 2),
      Appears(Walk(kMarkedBlackWolfRight, 100, 400, 10, 590, 4, 5), 10, 2),
      Appears(Stand(kGunman, 540, 380, 6), 5, 2),
      Appears(Walk(kGreyWolfLeft, 500, 270, 300, 590, 5, 3), 18),
      Appears(Fly(kWingedWolfRight, 300, 100, 50, 590, 50, 300, 4, 3, 3), 20, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 210, 10, 400, 4, 5), 24, 2),
      Appears(Stand(kGunman, 320, 240, 7), 26, 2),
      Appears(Walk(kBlackWolfLeft, 400, 330, 300, 590, 4, 5), 30, 2),
      Appears(Walk(kMarkedBlackWolfRight, 250, 120, 10, 590, 3, 12), 36, 3),
      Appears(Stand(kCowRight, 60, 330), 6),
      Appears(Stand(kDogRight, 360, 400), 14),
      Appears(Walk(kSheepLeft, 100, 250, 10, 230, 1), 22),
      Appears(Stand(kPigLeft, 250, 180), 30),
      Appears(Stand(kSheepRight, 480, 300), 40),
  };
  l.Scenery = {
      Front(Fire, 500, 64),  // the barn's roof is alight
      Front(Tree, 505, 178),
      Back(Barn, 350, 30),
      Back(Tree, 20, 60),
      Front(Tree, 200, 100),
      Back(Fire, 300, 400),
      Front(Fire, 150, 262),
      Back(Blood, 150, 425),
      Back(Blood, 380, 240),
      Back(Hole, 60, 280),
      Back(Hole, 540, 430),
  };
  return l;
}

}  // namespace

std::vector<LevelSpec> CampaignLevels() {
  return {Level1(), Level2(), Level3(), Level4(), Level5(), Level6(), Level7(), Level8(), Level9(), Level10()};
}
