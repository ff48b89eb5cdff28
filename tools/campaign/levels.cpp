// The ten levels of the campaign, gentle first. Every sprite turns at limits
// that keep it on the playfield: a walker's right limit is its right edge,
// so it stays at most its speed past that line; the left and top limits are
// its left and top edges. Raiders go behind the trees and barns of the front
// layer; the HP text at the top left stays on open sky.
#include "campaign.h"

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
  l.Desc = "Three grey wolves prowl the pasture. Shoot them, and save the sheep and the pig!";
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
      Walk(6, 300, 250, 110, 490, 1),
      Walk(7, 150, 160, 40, 300, 1),
      Walk(6, 250, 342, 180, 480, 1),
      Walk(4, 60, 200, 20, 170, 1),
      Stand(5, 120, 226),
      Walk(0, 250, 294, 190, 330, 1),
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
  l.Desc = "The wolves want bacon. Guard the pig pen, and watch the barn: something stirs in there.";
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
      Walk(0, 100, 262, 36, 196, 1),
      Walk(1, 60, 306, 36, 196, 1),
      Stand(4, 430, 286),
      Walk(6, 350, 120, 10, 490, 2),
      Walk(7, 100, 360, 10, 380, 1),
      Walk(6, 300, 250, 210, 480, 2),
      Appears(Walk(7, 360, 232, 250, 480, 1), 2),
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
  l.Desc = "Cows cross the farm road twice a day. Tough wolves take two shots; one ducks out of sight.";
  l.Midi = "farm2.mid";
  l.Next = "level4.ini";
  DaySky(l.Areas, 494, 44, 450);
  Wheat(l.Areas, 340, 60, 144, 104, 3);
  // The farm road with its dashes.
  Add(l.Areas, LightGrey, 0, 232, 494, 44);
  for (int x = 20; x < 494; x += 80) Add(l.Areas, Yellow, x, 252, 34, 4);
  Pond(l.Areas, 24, 300, 116, 72);

  l.Sprites = {
      Pace(2, 200, 300, 180, 380, 1),
      Pace(3, 300, 190, 170, 300, 1),
      Stand(5, 150, 346),
      Walk(6, 300, 238, 10, 490, 2, 2),
      Walk(7, 100, 140, 10, 330, 2, 2),
      Hides(Walk(6, 420, 330, 250, 490, 2), 3, 2),
      Appears(Walk(7, 60, 190, 10, 240, 2, 2), 3),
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
  l.Desc = "Winged wolves swoop over the ripe wheat and a haystack burns. Keep the dog and the flock safe.";
  l.Midi = "farm7.mid";
  l.Next = "level5.ini";
  l.Cheat = "FLYSWATTER";
  DaySky(l.Areas, 494, 60, 455);
  Wheat(l.Areas, 0, 150, 494, 150, 4);
  Add(l.Areas, LightGrey, 105, 233, 34, 163);  // the track from the barn door
  Fence(l.Areas, 250, 304, 140);

  l.Sprites = {
      Fly(8, 200, 70, 110, 480, 60, 200, 2, 1, 2),
      Fly(9, 300, 120, 120, 490, 60, 260, 3, 2, 2),
      Hides(Fly(8, 150, 160, 100, 480, 70, 300, 2, 2), 2, 2),
      Hides(Walk(6, 300, 330, 160, 390, 2, 2), 3, 2),
      Appears(Fly(9, 250, 100, 150, 480, 60, 240, 3, 1, 3), 4),
      Stand(17, 180, 340),
      Walk(4, 40, 345, 10, 100, 1),
      Stand(5, 204, 296),
      Stand(3, 170, 240),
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
  l.Desc = "Gunmen lurk by the barn and fire each time they duck away. Get them while they show!";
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
      Hides(Stand(10, 110, 160, 2), 3, 2),
      Hides(Stand(10, 400, 170), 2, 3),
      Appears(Stand(10, 258, 216), 5, 3),
      Walk(6, 300, 300, 150, 530, 3, 2),
      Walk(7, 100, 380, 10, 400, 3, 2),
      Hides(Walk(6, 420, 120, 390, 530, 2), 3, 2),
      Walk(2, 60, 220, 20, 150, 1),
      Stand(1, 370, 378),
      Walk(0, 320, 345, 150, 340, 1),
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
  l.Desc = "Under the full moon the black wolves come out of the dark, and every howl chills your blood.";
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
      Appears(Walk(13, 300, 150, 100, 530, 3, 2), 1, 3),
      Appears(Walk(14, 200, 240, 10, 400, 3, 2), 2, 3),
      Appears(Walk(13, 420, 110, 300, 530, 4), 3, 2),
      Appears(Walk(6, 100, 290, 10, 340, 3, 2), 1),
      Appears(Walk(7, 250, 380, 10, 350, 3), 4),
      Appears(Walk(14, 60, 200, 10, 250, 4, 2), 6, 3),
      Stand(4, 200, 316),
      Stand(5, 440, 272),
      Walk(4, 120, 80, 100, 260, 1),
      Stand(0, 30, 370),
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
  l.Desc = "The fields are ablaze and the pack leader howls from the wheat. Three shots for his pack.";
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
      Hides(Stand(15, 120, 200, 29), 1, 3),
      Appears(Walk(16, 300, 250, 150, 530, 4, 3), 1, 2),
      Appears(Walk(15, 400, 130, 240, 530, 4, 3), 2, 2),
      Appears(Walk(6, 100, 360, 140, 530, 4, 2), 3),
      Appears(Walk(7, 200, 100, 10, 250, 4, 2), 5, 2),
      Appears(Walk(16, 480, 360, 140, 530, 5, 3), 7, 2),
      Appears(Stand(2, 160, 340), 2),
      Appears(Stand(3, 480, 290), 3),
      Appears(Walk(1, 360, 184, 320, 500, 1), 4),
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
  l.Desc = "In the wooded hollow nothing stays where you saw it. Animals hide among the trees too.";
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
      Hides(Stand(10, 345, 180, 30), 1, 2),
      Appears(Stand(14, 520, 130, 30), 1, 1),
      Appears(Walk(6, 300, 245, 10, 590, 5, 2), 2, 2),
      Appears(Walk(7, 100, 120, 10, 590, 5, 2), 2, 2),
      Appears(Walk(13, 400, 380, 10, 590, 4, 3), 3, 2),
      Appears(Fly(8, 200, 60, 100, 590, 50, 240, 4, 2, 3), 4, 3),
      Appears(Stand(10, 90, 330, 3), 5, 2),
      Appears(Walk(16, 500, 200, 250, 590, 5, 3), 6, 2),
      Appears(Walk(14, 50, 410, 10, 590, 6, 3), 8, 2),
      Appears(Stand(17, 250, 410), 2),
      Appears(Stand(4, 300, 400), 3),
      Appears(Stand(0, 20, 190), 4),
      Appears(Walk(5, 450, 80, 300, 590, 1), 5),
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
  l.Desc = "Gunmen and black wolves have the barn surrounded. Hold the yard until the last one falls.";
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
      Hides(Stand(10, 100, 150, 31), 1, 3),
      Appears(Stand(10, 540, 386, 30), 1, 1),
      Appears(Walk(13, 300, 390, 10, 590, 5, 4), 2, 3),
      Appears(Walk(14, 300, 290, 10, 590, 6, 3), 3, 3),
      Appears(Walk(13, 100, 80, 10, 450, 6, 3), 3, 3),
      Appears(Walk(6, 400, 400, 150, 590, 6, 4), 4, 2),
      Appears(Stand(10, 280, 60, 4), 4, 3),
      Appears(Fly(9, 200, 100, 50, 590, 60, 260, 5, 3, 3), 5, 2),
      Appears(Walk(16, 500, 360, 150, 590, 6, 4), 7, 3),
      Appears(Walk(15, 60, 230, 10, 300, 7, 4), 9, 3),
      Appears(Stand(2, 180, 296), 2),
      Appears(Stand(4, 400, 296), 2),
      Appears(Walk(17, 80, 310, 10, 140, 1), 3),
      Appears(Stand(5, 40, 180), 4),
      Appears(Stand(1, 470, 404), 6),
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
  l.Desc = "Everything that ever raided the farm comes back at once. This is the last stand: make it count.";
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
      Hides(Stand(10, 90, 120, 30), 1, 3),
      Hides(Stand(13, 470, 140, 30), 1, 3),
      Appears(Stand(10, 320, 240, 30), 1, 1),
      Appears(Walk(15, 140, 330, 10, 590, 6, 5), 2, 3),
      Appears(Walk(14, 300, 200, 10, 590, 7, 4), 3, 2),
      Appears(Fly(8, 200, 60, 50, 590, 50, 250, 6, 3, 3), 3, 2),
      Appears(Walk(16, 100, 400, 10, 590, 7, 4), 4, 3),
      Appears(Stand(10, 540, 380, 5), 4, 3),
      Appears(Walk(6, 500, 270, 300, 590, 7, 4), 5, 2),
      Appears(Fly(9, 300, 100, 50, 590, 50, 300, 7, 4, 4), 7, 2),
      Appears(Walk(15, 60, 210, 10, 400, 8, 5), 9, 3),
      Appears(Walk(13, 400, 330, 300, 590, 8, 5), 11, 3),
      Appears(Stand(3, 60, 330), 2),
      Appears(Stand(17, 360, 400), 2),
      Appears(Walk(4, 100, 250, 10, 230, 1), 3),
      Appears(Stand(0, 250, 180), 5),
      Appears(Stand(5, 480, 300), 7),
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
