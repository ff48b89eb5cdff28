// The ten levels of the campaign, gentle first. Every sprite turns at limits
// that keep it on the playfield: a walker's right limit is its right edge,
// so it stays at most its speed past that line; the left and top limits are
// its left and top edges. Raiders go behind the trees and barns of the front
// layer; the HP text at the top left stays on open sky or on a board.
//
// The curve, as people play it (varnok-replay --autoplay --player): a new
// player wins the first levels, a casual one the first six, a skilled one
// every level with less to spare as they go on, as an expert does. From the
// second level on, gunmen and black wolves of many shots attack on staggered
// timers (never many in one frame), so a casual player ends most levels below
// 100 HP, while a player who does nothing still lasts 15 s or more. Waves of
// sprites that show later keep every level going for a while. No raider
// needs more than twelve shots.
#include "campaign.h"
#include "level/bg_kinds.h"
#include "level/kinds.h"
#include "level/level_schema.h"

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

// A press on a placed object takes that object, so every object goes where
// no earlier one lies: a row of like pieces is laid from its right-hand end
// leftward, each piece's corner left of the pieces already down.
void Row(std::vector<SceneSpec>& s, int kind, int y, int from, int to, bool front = false) {
  const int w = kBGKinds[kind].Picture.Width;
  for (int x = to - w;; x -= w) {
    if (x <= from) {
      s.push_back({kind, from, y, front});
      break;
    }
    s.push_back({kind, x, y, front});
  }
}

// The sky across the whole width, its top row at top. Sun, moon and clouds
// in front of it are placed before it, or along a top row it leaves free.
void Sky(std::vector<SceneSpec>& s, int kind, int width, int top = 0) { Row(s, kind, top, 0, width); }

LevelSpec Level1() {
  LevelSpec l;
  l.File = "level1.ini";
  l.Name = "Morning Pasture";
  l.Desc = "Grey wolves prowl the pasture, a few at a time. Shoot them, and save the sheep, the pig and the cow!";
  l.Midi = "farm1.mid";
  l.Next = "level2.ini";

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
  // A bright morning: the sun and a few clouds, the barn with its path, a
  // wheat patch and the sheep's pasture behind its fence, the pond below.
  l.Scenery = {
      Front(Sun, 448, 2),
      Front(SmallCloud, 96, 4),
      Front(LargeCloud, 290, 3),
      Front(LongFence, 10, 222),
      Front(Tree, 400, 214),
  };
  Sky(l.Scenery, DaySky, 494);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Barn, 255, 48),
      Back(Tree, 165, 48),
      Back(WheatField, 20, 60),
      Back(Bush, 134, 96),
      Back(PathDown, 350, 276),
      Back(PathDown, 350, 218),
      Back(HayBale, 300, 222),
      Back(Pond, 30, 290),
      Back(Flowers, 190, 368),
      Back(Flowers, 226, 376),
      Back(GrassTuft, 200, 300),
      Back(GrassTuft, 100, 372),
      Back(Rocks, 160, 330),
  });
  return l;
}

LevelSpec Level2() {
  LevelSpec l;
  l.File = "level2.ini";
  l.Name = "Pig Pen Panic";
  l.Desc = "Gunmen want bacon: they pop up by the pen and fire each time they duck away. Guard the pigs, and mind the wolf that keeps ducking out of sight.";
  l.Midi = "farm6.mid";
  l.Next = "level3.ini";
  l.Cheat = "OINKOINK";

  // Two gunmen on the pen's far side fire on staggered timers (every 3 s and
  // every 4 s); the wolf that ducks away walks in the open below the barn.
  l.Sprites = {
      Walk(kPigLeft, 100, 262, 36, 196, 1),
      Walk(kPigRight, 60, 306, 36, 196, 1),
      Appears(Stand(kGunman, 40, 110, 9), 2, 2),
      Hides(Stand(kGunman, 170, 140, 10), 3, 3),
      Hides(Walk(kGreyWolfLeft, 380, 250, 300, 480, 1), 2, 2),
      Appears(Stand(kGunman, 330, 300, 9), 5, 2),
      Appears(Stand(kGunman, 100, 200, 6), 14, 2),
  };
  // The pig pen: fences round a bed of straw, the barn in front with its
  // yard, a path to the pen and the duck pond.
  l.Scenery = {
      Front(Sun, 440, 2),
      Front(SmallCloud, 150, 6),
      Front(SmallCloud, 300, 2),
      Front(Barn, 250, 60),
      Front(Tree, 205, 188),
      Front(ShortFence, 142, 340),
      Front(LongFence, 30, 340),
  };
  Sky(l.Scenery, DaySky, 494);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Tree, 90, 48),
      Back(Bush, 10, 150),
      Back(ShortFence, 142, 236),
      Back(LongFence, 30, 236),
      Back(HayBale, 40, 318),
      Back(HayBale, 150, 270),
      Back(Pond, 366, 332),
      Back(PathDown, 336, 230),
      Back(PathAcross, 200, 300),
      Back(GrassTuft, 250, 360),
      Back(Flowers, 300, 378),
  });
  return l;
}

LevelSpec Level3() {
  LevelSpec l;
  l.File = "level3.ini";
  l.Name = "Cow Crossing";
  l.Desc = "Cows cross the farm road while gunmen fire from the orchard. Tough wolves take two shots, and one of them ducks out of sight now and then.";
  l.Midi = "farm2.mid";
  l.Next = "level4.ini";

  // A gunman in the orchard and one by the road fire on staggered timers.
  l.Sprites = {
      Pace(kCowLeft, 200, 300, 180, 380, 1),
      Pace(kCowRight, 300, 190, 170, 300, 1),
      Appears(Stand(kGunman, 20, 120, 7), 2, 2),
      Hides(Stand(kGunman, 320, 120, 9), 3, 3),
      Hides(Walk(kGreyWolfLeft, 340, 336, 250, 400, 2, 2), 2, 2),
      Appears(Stand(kGunman, 60, 250, 6), 5, 2),
      Appears(Walk(kGreyWolfRight, 60, 190, 10, 240, 2, 2), 9),
      Appears(Stand(kGunman, 240, 150, 6), 15, 2),
  };
  // The orchard along the top, the wheat on the right, the dirt road the
  // cows cross between two fences, and the pond.
  l.Scenery = {
      Front(Tree, 120, 36),
      Front(Tree, 400, 228),
      Front(Sun, 450, 2),
      Front(LargeCloud, 280, 2),
  };
  Sky(l.Scenery, DaySky, 494);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Tree, 10, 48),
      Back(Tree, 230, 48),
      Back(WheatField, 374, 101),
      Back(WheatField, 374, 56),
      Back(LongFence, 0, 208),
      Back(Gate, 120, 208),
      Back(LongFence, 374, 208),
  });
  Row(l.Scenery, PathAcross, 240, 0, 494);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Pond, 56, 310),
      Back(Rocks, 230, 370),
      Back(Bush, 300, 340),
      Back(SignPost, 130, 270),
      Back(Flowers, 190, 300),
  });
  return l;
}

LevelSpec Level4() {
  LevelSpec l;
  l.File = "level4.ini";
  l.Name = "Wings Over Wheat";
  l.Desc = "Three tough gunmen step out one after another and fire each time they duck away; winged wolves swoop in. Keep the dog and the flock safe.";
  l.Midi = "farm7.mid";
  l.Next = "level5.ini";
  l.Cheat = "FLYSWATTER";

  l.Sprites = {
      Appears(Stand(kGunman, 300, 240, 12), 5, 2),
      Appears(Stand(kGunman, 60, 150, 12), 6, 2),
      Appears(Stand(kGunman, 420, 120, 12), 7, 2),
      Appears(Fly(kWingedWolfLeft, 200, 70, 110, 480, 60, 200, 2, 1, 2), 4),
      Appears(Walk(kGreyWolfLeft, 300, 330, 160, 390, 2, 2), 4, 3),
      Appears(Fly(kWingedWolfLeft, 150, 160, 100, 480, 70, 300, 2, 2, 2), 8),
      Appears(Fly(kWingedWolfLeft, 330, 180, 200, 480, 80, 320, 2, 2, 3), 20),
      Appears(Stand(kDogRight, 180, 340), 6),
      Appears(Walk(kSheepLeft, 40, 345, 10, 100, 1), 9),
      Appears(Stand(kCowRight, 170, 240), 16),
  };
  // Ripe wheat under a wide sky, a scarecrow in it, and a haystack ablaze at
  // its edge; the barn at the left with its track.
  l.Scenery = {
      Front(Sun, 455, 2),
      Front(LargeCloud, 120, 2),
      Front(SmallCloud, 300, 8),
      Front(Scarecrow, 250, 150),
      Front(Fire, 335, 262),
      Front(Tree, 400, 236),
  };
  Sky(l.Scenery, DaySky, 494);
  Row(l.Scenery, WheatField, 240, 140, 330);
  Row(l.Scenery, WheatField, 195, 0, 330);
  Row(l.Scenery, WheatField, 150, 0, 330);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Barn, 10, 64),
      Back(Tree, 300, 48),
      Back(Tree, 392, 48),
      Back(BurningHaystack, 340, 215),
      Back(Haystack, 16, 300),
      Back(PathDown, 105, 256),
      Back(LongFence, 250, 304),
      Back(HayBale, 250, 360),
  });
  return l;
}

LevelSpec Level5() {
  LevelSpec l;
  l.File = "level5.ini";
  l.Name = "Gunman's Barn";
  l.Desc = "Gunmen come out one after another, a dozen shots each, and fire every time they duck away. Get them while they show!";
  l.Midi = "farm3.mid";
  l.Next = "level6.ini";
  l.Width = 540;
  l.Height = 420;

  l.Sprites = {
      Appears(Stand(kGunman, 110, 160, 12), 6, 2),
      Appears(Stand(kGunman, 400, 170, 12), 10, 3),
      Appears(Stand(kGunman, 258, 330, 12), 8, 3),
      Appears(Walk(kGreyWolfLeft, 300, 300, 150, 530, 2, 2), 5),
      Appears(Walk(kGreyWolfRight, 100, 380, 10, 400, 2, 2), 4),
      Appears(Stand(kGunman, 258, 216, 10), 16, 3),
      Appears(Walk(kGreyWolfLeft, 420, 120, 390, 530, 2), 6),
      Appears(Walk(kGreyWolfRight, 200, 120, 10, 330, 3, 2), 12),
      Appears(Stand(kGunman, 400, 300, 10), 15, 2),
      Appears(Stand(kGunman, 40, 300, 10), 16, 2),
      Appears(Walk(kGreyWolfLeft, 350, 260, 200, 530, 3, 2), 22),
      Appears(Walk(kCowLeft, 60, 220, 20, 150, 1), 7),
      Appears(Stand(kPigRight, 370, 378), 12),
      Appears(Walk(kPigLeft, 60, 160, 20, 200, 1), 18),
  };
  // The barn yard: the gunmen's barn with its path down to the pond field,
  // hay and a cart to duck behind, the wheat and the well.
  l.Scenery = {
      Front(Sun, 500, 2),
      Front(SmallCloud, 60, 4),
      Front(LargeCloud, 380, 2),
      Front(Tree, 445, 250),
  };
  Sky(l.Scenery, DaySky, 540);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Barn, 160, 48),
      Back(Tree, 20, 48),
      Back(WheatField, 420, 56),
      Back(PathDown, 255, 300),
      Back(PathDown, 255, 218),
      Back(HayBale, 120, 196),
      Back(Haystack, 390, 100),
      Back(Cart, 310, 240),
      Back(Pond, 16, 318),
      Back(LongFence, 16, 262),
      Back(Well, 390, 358),
      Back(Flowers, 180, 396),
  });
  return l;
}

LevelSpec Level6() {
  LevelSpec l;
  l.File = "level6.ini";
  l.Name = "Black Wolf Night";
  l.Desc = "Under the full moon black wolves come out of the dark one by one, and each howl as one slinks off chills your blood.";
  l.Midi = "farm8.mid";
  l.Next = "level7.ini";
  l.Cheat = "FULLMOON";
  l.Width = 540;
  l.Height = 420;
  Add(l.Areas, Black, 0, 0, 540, 420);  // the dark between the pictures of the night

  l.Sprites = {
      Appears(Walk(kBlackWolfLeft, 300, 150, 100, 530, 2, 8), 5, 3),
      Appears(Walk(kBlackWolfRight, 200, 240, 10, 400, 2, 8), 7, 2),
      Appears(Walk(kBlackWolfLeft, 420, 300, 250, 530, 2, 8), 8, 2),
      Appears(Walk(kBlackWolfRight, 100, 290, 10, 340, 2, 8), 9, 2),
      Appears(Walk(kBlackWolfLeft, 420, 110, 300, 530, 3, 6), 11, 2),
      Appears(Walk(kGreyWolfRight, 250, 380, 10, 350, 3), 12),
      Appears(Walk(kBlackWolfRight, 60, 200, 10, 250, 2, 6), 14, 3),
      Appears(Walk(kBlackWolfLeft, 380, 330, 250, 530, 3, 6), 12, 2),
      Appears(Walk(kGreyWolfLeft, 450, 200, 300, 530, 3, 2), 24),
      Appears(Stand(kSheepLeft, 200, 316), 5),
      Appears(Stand(kSheepRight, 440, 272), 10),
      Appears(Walk(kSheepLeft, 120, 80, 100, 260, 1), 16),
      Appears(Stand(kPigLeft, 30, 370), 20),
  };
  // Night: a starry sky with the full moon, the field dark under it, the
  // barn with its lamps lit, black trees and a camp fire. The sky leaves its
  // top row, and the field the row under the sky, for the things that hang
  // from the one and stand on the other.
  Sky(l.Scenery, NightSky, 540, 1);
  l.Scenery.insert(l.Scenery.end(), {
      Front(Board, 0, 0),
      Front(Moon, 470, 0),
      Front(Stars, 120, 0),
      Front(Rocks, 288, 346),
      Front(Fire, 250, 330),
  });
  Row(l.Scenery, NightField, 290, 0, 540);
  Row(l.Scenery, NightField, 180, 0, 540);
  Row(l.Scenery, NightField, 50, 0, 540);
  l.Scenery.insert(l.Scenery.end(), {
      Back(BarnAtNight, 300, 49),
      Back(TreeAtNight, 10, 49),
      Front(TreeAtNight, 150, 49),
  });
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

  l.Sprites = {
      Appears(Walk(kMarkedBlackWolfLeft, 120, 200, 20, 300, 1, 12), 6, 2),
      Appears(Walk(kMarkedBlackWolfRight, 300, 250, 150, 530, 2, 8), 5, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 400, 130, 240, 530, 3, 8), 7, 2),
      Appears(Walk(kBlackWolfLeft, 100, 360, 140, 530, 2, 8), 8, 2),
      Appears(Walk(kGreyWolfRight, 200, 100, 10, 250, 3, 2), 9),
      Appears(Walk(kMarkedBlackWolfRight, 480, 360, 140, 530, 3, 7), 11, 2),
      Appears(Walk(kGreyWolfLeft, 300, 380, 140, 530, 3, 2), 20),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 290, 10, 300, 3, 7), 20, 2),
      Appears(Stand(kCowLeft, 160, 340), 8),
      Appears(Stand(kCowRight, 480, 290), 14),
      Appears(Walk(kPigRight, 360, 184, 320, 500, 1), 27),
  };
  // Harvest time gone wrong: fires in the wheat, a haystack burning by the
  // corn, the barn beyond the track.
  l.Scenery = {
      Front(Fire, 60, 180),
      Front(Fire, 200, 260),
      Front(Fire, 330, 300),
      Front(Fire, 420, 240),
      Front(Tree, 190, 104),
      Front(Sun, 480, 2),
      Front(LargeCloud, 60, 2),
  };
  Sky(l.Scenery, DaySky, 540);
  Row(l.Scenery, WheatField, 215, 0, 270);
  Row(l.Scenery, WheatField, 170, 0, 270);
  Row(l.Scenery, WheatField, 285, 316, 540);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Barn, 300, 48),
      Back(CornRows, 10, 60),
      Back(BurningHaystack, 110, 80),
      Back(PathDown, 282, 300),
      Back(PathDown, 282, 180),
      Back(Pond, 0, 346),
      Back(Haystack, 440, 350),
  });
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

  l.Sprites = {
      Appears(Stand(kGunman, 345, 180, 8), 5, 3),
      Appears(Walk(kBlackWolfRight, 520, 130, 300, 590, 2, 8), 7, 2),
      Appears(Walk(kBlackWolfLeft, 100, 300, 10, 400, 2, 8), 4, 3),
      Appears(Walk(kBlackWolfLeft, 300, 245, 10, 590, 2, 8), 5, 4),
      Appears(Walk(kGreyWolfRight, 100, 120, 10, 590, 3, 2), 9, 3),
      Appears(Walk(kBlackWolfLeft, 400, 380, 10, 590, 3, 7), 8, 2),
      Appears(Fly(kWingedWolfLeft, 200, 60, 100, 590, 50, 240, 3, 2, 3), 10, 2),
      Appears(Stand(kGunman, 170, 370, 7), 11, 2),
      Appears(Walk(kMarkedBlackWolfRight, 500, 200, 250, 590, 3, 7), 12, 4),
      Appears(Walk(kBlackWolfRight, 50, 410, 10, 590, 4, 7), 21, 2),
      Appears(Stand(kGunman, 250, 300, 7), 20, 2),
      Appears(Stand(kDogRight, 250, 410), 9),
      Appears(Stand(kSheepLeft, 300, 400), 11),
      Appears(Stand(kPigLeft, 20, 190), 16),
      Appears(Walk(kSheepRight, 450, 80, 300, 590, 1), 30),
  };
  // The wooded hollow: trees and bushes all round, hedges along the paths
  // that cross at the pond.
  Row(l.Scenery, PathAcross, 252, 0, 230);
  Row(l.Scenery, PathAcross, 252, 380, 600);
  l.Scenery.insert(l.Scenery.end(), {
      Front(Tree, 70, 205),
      Front(Tree, 250, 110),
      Front(Tree, 480, 160),
      Front(Tree, 390, 284),
      Front(SmallCloud, 200, 4),
      Front(SmallCloud, 340, 10),
  });
  Sky(l.Scenery, DaySky, 600);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Tree, 10, 48),
      Back(Tree, 130, 48),
      Back(Tree, 505, 60),
      Back(Tree, 420, 48),
      Back(PathDown, 200, 330),
      Back(PathDown, 200, 278),
      Back(Pond, 240, 306),
      Back(Hedge, 0, 214),
      Back(Hedge, 440, 214),
      Back(Bush, 342, 218),
      Back(Bush, 560, 330),
      Back(Bush, 20, 300),
      Back(Rocks, 130, 400),
      Back(GrassTuft, 340, 430),
      Back(Flowers, 560, 420),
  });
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
  Add(l.Areas, LightGrey, 150, 280, 300, 60);  // the paved yard

  l.Sprites = {
      Appears(Stand(kGunman, 100, 150, 9), 2, 3),
      Appears(Stand(kGunman, 540, 386, 9), 7, 2),
      Appears(Walk(kBlackWolfLeft, 300, 390, 10, 590, 3, 9), 6, 2),
      Appears(Walk(kBlackWolfRight, 300, 290, 10, 590, 3, 9), 9, 3),
      Appears(Walk(kBlackWolfLeft, 100, 80, 10, 450, 4, 8), 9, 2),
      Appears(Walk(kGreyWolfLeft, 400, 400, 150, 590, 4, 2), 4),
      Appears(Stand(kGunman, 280, 60, 9), 11, 2),
      Appears(Fly(kWingedWolfRight, 200, 100, 50, 590, 60, 260, 4, 2, 3), 15, 4),
      Appears(Walk(kMarkedBlackWolfRight, 500, 360, 150, 590, 4, 8), 21, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 230, 10, 300, 4, 8), 17, 4),
      Appears(Stand(kGunman, 420, 200, 9), 27, 2),
      Appears(Walk(kBlackWolfRight, 150, 330, 10, 590, 4, 8), 31, 2),
      Appears(Stand(kCowLeft, 180, 296), 8),
      Appears(Stand(kSheepLeft, 400, 296), 14),
      Appears(Walk(kDogRight, 80, 310, 10, 140, 1), 20),
      Appears(Stand(kSheepRight, 40, 180), 26),
      Appears(Stand(kPigRight, 470, 404), 33),
  };
  // The barn besieged: its paved yard fenced off, carts and hay for cover,
  // the wheat beyond and a fire in the grass.
  l.Scenery = {
      Front(Barn, 190, 90),
      Front(Tree, 470, 210),
      Front(Fire, 430, 250),
      Front(Sun, 560, 2),
      Front(LargeCloud, 220, 2),
  };
  Sky(l.Scenery, DaySky, 600);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Tree, 10, 60),
      Back(WheatField, 480, 115),
      Back(WheatField, 480, 70),
      Back(LongFence, 330, 344),
      Back(LongFence, 210, 344),
      Back(ShortFence, 186, 344),
      Back(Cart, 60, 290),
      Back(HayBale, 438, 304),
      Back(Haystack, 110, 124),
      Back(Pond, 12, 372),
      Back(Fire, 160, 400),
      Back(Well, 548, 380),
      Back(SignPost, 470, 400),
  });
  return l;
}

LevelSpec Level10() {
  LevelSpec l;
  l.File = "level10.ini";
  l.Name = "Last Stand";
  l.Desc = "Everything that ever raided the farm comes back: gunmen, black and winged wolves, and two pack leaders of twelve shots each. Make it count.";
  l.Midi = "farm5.mid";
  l.Next = levelfile::kEndOfChain;
  l.Cheat = "LASTSTAND";
  l.LevelType = 2;
  l.Width = 600;
  l.Height = 450;
  Add(l.Areas, Black, 0, 0, 600, 1);  // above the dusk: the row the board and the stars hang from

  l.Sprites = {
      Appears(Stand(kGunman, 90, 120, 7), 4, 3),
      Appears(Stand(kGunman, 430, 150, 7), 4, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 140, 330, 10, 590, 4, 12), 7, 3),
      Appears(Walk(kBlackWolfRight, 300, 200, 10, 590, 4, 7), 6, 3),
      Appears(Fly(kWingedWolfLeft, 200, 60, 50, 590, 50, 250, 4, 3, 3), 8, 2),
      Appears(Walk(kMarkedBlackWolfRight, 100, 400, 10, 590, 4, 5), 9, 2),
      Appears(Stand(kGunman, 540, 380, 6), 6, 2),
      Appears(Walk(kGreyWolfLeft, 500, 270, 300, 590, 5, 3), 18),
      Appears(Fly(kWingedWolfRight, 300, 100, 50, 590, 50, 300, 4, 3, 3), 20, 2),
      Appears(Walk(kMarkedBlackWolfLeft, 60, 210, 10, 400, 4, 5), 25, 2),
      Appears(Stand(kGunman, 320, 240, 7), 26, 2),
      Appears(Walk(kBlackWolfLeft, 400, 330, 300, 590, 4, 5), 30, 2),
      Appears(Walk(kMarkedBlackWolfRight, 250, 120, 10, 590, 3, 12), 36, 3),
      Appears(Stand(kCowRight, 60, 330), 6),
      Appears(Stand(kDogRight, 360, 400), 14),
      Appears(Walk(kSheepLeft, 100, 250, 10, 230, 1), 22),
      Appears(Stand(kPigLeft, 250, 180), 30),
      Appears(Stand(kSheepRight, 480, 300), 40),
  };
  // The last stand at dusk: the sky red over the farm, the barn roof
  // alight, haystacks burning and the first stars out.
  Sky(l.Scenery, DuskSky, 600, 1);
  l.Scenery.insert(l.Scenery.end(), {
      Front(Board, 0, 0),
      Front(Stars, 150, 0),
      Front(Stars, 400, 0),
      Front(Fire, 500, 64),  // the barn's roof is alight
      Front(Tree, 505, 178),
      Front(Tree, 200, 100),
      Front(Fire, 150, 262),
  });
  Row(l.Scenery, WheatField, 365, 0, 240);
  Row(l.Scenery, WheatField, 320, 0, 240);
  l.Scenery.insert(l.Scenery.end(), {
      Back(Barn, 350, 49),
      Back(Tree, 20, 60),
      Back(BurningHaystack, 110, 60),
      Back(PathDown, 248, 330),
      Back(PathDown, 248, 262),
      Back(Pond, 440, 350),
      Back(Fire, 300, 400),
      Back(Cart, 300, 250),
      Back(Scarecrow, 60, 250),
      Back(MiddleFence, 0, 290),
  });
  return l;
}

}  // namespace

std::vector<LevelSpec> CampaignLevels() {
  return {Level1(), Level2(), Level3(), Level4(), Level5(), Level6(), Level7(), Level8(), Level9(), Level10()};
}
