// The raiders: wolves and the gunman.
#include "art.h"

namespace art {

namespace {

struct WolfLook {
  Colour fur, back, belly, line, eye;
  bool mane;  // raised hackles along the neck and back
};

// The wolf's body, outlined, without eyes; looking left.
Canvas WolfBody(const WolfLook& k) {
  Canvas c(35, 34);
  // The hind leg bends forward at the knee and back at the hock.
  auto hindLeg = [](Canvas& p, double dx, Colour col) {
    p.Poly({{23 + dx, 14}, {28.5 + dx, 13.5}, {29 + dx, 19}, {28 + dx, 24}, {27.5 + dx, 31}, {28.5 + dx, 32},
            {25 + dx, 32}, {25.5 + dx, 31}, {25.5 + dx, 26}, {24 + dx, 22}, {22.5 + dx, 18}}, col);
  };
  auto foreLeg = [](Canvas& p, double dx, Colour col) {
    p.Poly({{12 + dx, 19}, {15 + dx, 19}, {14.5 + dx, 25}, {14.5 + dx, 31}, {15 + dx, 32}, {11 + dx, 32},
            {12 + dx, 31}, {12 + dx, 25}}, col);
  };
  Canvas far(35, 34);
  hindLeg(far, -3, k.back);
  foreLeg(far, 3, k.back);
  c.Layer(far, k.line);
  // Bushy tail, thick at the root, hanging in a curve out behind the hind leg.
  Canvas tail(35, 34);
  tail.Poly({{25, 11}, {29, 10.5}, {32.5, 12.5}, {34.5, 17}, {34.5, 22}, {33.5, 27}, {31.5, 29}, {29.5, 26},
             {29.5, 21}, {28, 17}, {25.5, 15}},
            k.fur);
  tail.EdgeShade(k.fur, k.back, 0, -1, 2);
  tail.PaintPoly({{29.5, 24}, {34, 23}, {33.5, 27}, {31.5, 29}, {29.5, 26}}, k.belly);
  // Tufts along the tail's edge.
  tail.Set(34, 15, kClear);
  tail.Set(30, 23, kClear);
  c.Layer(tail, k.line);
  // Body, neck and head in one piece; light underneath, a dark saddle on top.
  Canvas body(35, 34);
  body.Poly({{13, 11.5}, {26, 11.5}, {28, 13}, {28.5, 17}, {26, 20}, {20, 20}, {16, 21.5}, {12, 21}}, k.fur);
  body.Poly({{8, 9}, {14, 10}, {17, 12}, {16, 21}, {12, 21}, {9.5, 16}}, k.fur);
  body.Ellipse(8, 12, 4, 3.5, k.fur);
  // A long, tapering muzzle with a lower jaw.
  body.Poly({{0, 12}, {4, 10}, {6, 10}, {7, 16.5}, {3, 16}, {0.5, 14.5}}, k.fur);
  // A ruff of fur at the throat.
  body.Poly({{7, 15}, {12, 16}, {13, 21}, {11, 19.5}, {10, 21.5}, {8.5, 19}, {7.5, 20}}, k.fur);
  body.EdgeShade(k.fur, k.belly, 0, 1, 2);
  body.EdgeShade(k.fur, k.back, 0, -1, 1);
  body.PaintPoly({{1, 14}, {7, 14}, {11, 15}, {14, 21}, {10, 21}, {7, 16}, {1, 16}}, k.belly);
  if (k.mane)
    for (int x = 12; x <= 24; x += 3) body.Poly({{x - 1.0, 12}, {x + 2.0, 12}, {x + 0.5, 8.5}}, k.back);
  // Tall pointed ears, the far one darker.
  body.Poly({{9, 10}, {12.5, 10.5}, {11.5, 3.5}}, k.back);
  body.Poly({{5.5, 10}, {9.5, 9.5}, {7.5, 3}}, k.fur);
  foreLeg(body, 0, k.fur);
  hindLeg(body, 0, k.fur);
  c.Layer(body, k.line);
  // Inner ear, nose and mouth.
  c.Set(7, 6, k.back);
  c.Set(7, 7, k.back);
  c.Set(8, 8, k.back);
  c.Set(0, 12, Rgb(0x0A0A0A));
  c.Set(1, 12, Rgb(0x0A0A0A));
  c.Set(0, 13, Rgb(0x0A0A0A));
  c.Line(2, 14, 6, 14, k.line);
  return c;
}

}  // namespace

Canvas GreyWolf() {
  Canvas c = WolfBody({Rgb(0x8E8E96), Rgb(0x66666E), Rgb(0xC4C4CC), Rgb(0x202024), 0, false});
  c.Set(5, 11, Rgb(0xF0D020));
  c.Set(6, 11, Rgb(0x101010));
  return c;
}

Canvas WingedWolf() {
  Canvas c = WolfBody({Rgb(0x8E8E96), Rgb(0x66666E), Rgb(0xC4C4CC), Rgb(0x202024), 0, false});
  c.Set(5, 11, Rgb(0xF0D020));
  c.Set(6, 11, Rgb(0x101010));
  // Feathered wing rising from the shoulders.
  const Colour feather = Rgb(0xF6F6FF), vane = Rgb(0xB8C0DC), line = Rgb(0x3A3E56);
  Canvas wing(35, 34);
  wing.Poly({{15, 12.5}, {17, 8}, {21, 4}, {27, 1}, {34, 0.5}, {32, 3}, {33.5, 4.5}, {30, 6}, {31, 8.5}, {27, 9.5},
             {27.5, 12}, {24, 12.5}}, feather);
  wing.Outline(line);
  // Feathers fanning from the shoulder.
  wing.Line(19, 9, 30, 3, vane);
  wing.Line(21, 10, 28, 7, vane);
  wing.Line(18, 6, 25, 2, vane);
  c.Stamp(wing, 0, 0);
  // The halo rests on the tips of the ears: the far half behind them, the
  // near half in front.
  const Colour gold = Rgb(0xFFE030), goldDark = Rgb(0xC08A00);
  Canvas halo(35, 34);
  halo.Ring(9.5, 2.5, 5, 2, 1.2, gold);
  for (int x = 0; x < 35; ++x)
    for (int y = 0; y < 3; ++y)
      if (halo.Opaque(x, y) && c.Opaque(x, y)) halo.Set(x, y, kClear);
  for (int x = 0; x < 35; ++x)
    if (halo.Opaque(x, 4) || (halo.Opaque(x, 3) && !halo.Opaque(x, 4))) halo.Set(x, halo.Opaque(x, 4) ? 4 : 3, goldDark);
  c.Stamp(halo, 0, 0);
  return c;
}

Canvas BlackWolf() {
  Canvas c = WolfBody({Rgb(0x2C2C32), Rgb(0x18181C), Rgb(0x4A4A54), Rgb(0x000000), 0, true});
  // Glowing red eyes.
  c.Set(5, 11, Rgb(0xFF2020));
  c.Set(6, 11, Rgb(0xFF2020));
  c.Set(4, 11, Rgb(0xB00000));
  // Bared fangs.
  c.Set(2, 15, Rgb(0xFFFFFF));
  c.Set(5, 15, Rgb(0xFFFFFF));
  // Moonlight on the edge of the coat, brighter on the top and front, so the
  // wolf reads on dark grass and in the barn's doorway.
  const Colour rim = Rgb(0xA8B4DC), rimLow = Rgb(0x6A7498);
  Canvas lit = c;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 35; ++x) {
      if (!c.Opaque(x, y)) continue;
      const bool up = !c.Opaque(x, y - 1), left = !c.Opaque(x - 1, y), right = !c.Opaque(x + 1, y),
                 down = !c.Opaque(x, y + 1);
      if (up || left) lit.Set(x, y, rim);
      else if (right || down) lit.Set(x, y, rimLow);
    }
  // The eyes and fangs stay as they are.
  for (auto p : std::initializer_list<Pt>{{4, 11}, {5, 11}, {6, 11}, {2, 15}, {5, 15}})
    lit.Set(static_cast<int>(p.x), static_cast<int>(p.y), c.At(static_cast<int>(p.x), static_cast<int>(p.y)));
  return lit;
}

namespace {

const Colour kSkin = Rgb(0xE8B48C), kSkinShade = Rgb(0xC08860), kHair = Rgb(0x3A2818);
const Colour kSuit = Rgb(0x8C8C94), kSuitShade = Rgb(0x60606A), kSuitLight = Rgb(0xB0B0B8);
const Colour kShirt = Rgb(0xF8F8F8), kTie = Rgb(0x1E1E24), kShoe = Rgb(0x141414);
const Colour kGlasses = Rgb(0x0A0A0E), kGlint = Rgb(0x7090C0), kGun = Rgb(0x202024);
const Colour kMan = Rgb(0x18181C);

}  // namespace

Canvas GunmanFacing() {
  Canvas c(35, 35);
  // Trousers and shoes.
  c.Rect(11, 23, 16, 31, kSuitShade);
  c.Rect(18, 23, 23, 31, kSuitShade);
  c.Rect(10, 31, 16, 32, kShoe);
  c.Rect(18, 31, 24, 32, kShoe);
  // Jacket.
  c.Poly({{8, 12}, {27, 12}, {26, 25}, {9, 25}}, kSuit);
  c.Poly({{15, 11}, {20, 11}, {17.5, 19}}, kShirt);
  c.Poly({{17, 12}, {18, 12}, {18.5, 18}, {17.5, 19}, {16.5, 18}}, kTie);
  c.Line(14, 12, 17, 20, kSuitShade);
  c.Line(21, 12, 18, 20, kSuitShade);
  // Head.
  c.Rect(16, 9, 19, 11, kSkinShade);
  c.Ellipse(17.5, 5.5, 4.5, 5, kSkin);
  c.PaintPoly({{12, 0}, {23, 0}, {23, 3.5}, {21, 2.5}, {14, 2.5}, {12, 4}}, kHair);
  c.Rect(13, 4, 22, 5, kGlasses);
  c.Outline(kMan);
  // Arms down the sides, forearms brought in to the hands at the middle.
  Canvas arms(35, 35);
  for (int side = 0; side < 2; ++side) {
    auto X = [side](double x) { return side == 0 ? x : 35 - x; };
    arms.Poly({{X(7.5), 12.5}, {X(10.5), 12.5}, {X(11), 18}, {X(8), 20}}, kSuitLight);
    arms.Poly({{X(8), 17.5}, {X(15), 18}, {X(15), 21}, {X(9), 21}}, kSuitLight);
  }
  arms.EdgeShade(kSuitLight, kSuitShade, 0, 1, 1);
  arms.Rect(14, 18, 21, 21, kSkin);
  c.Layer(arms, kMan);
  c.Set(15, 4, kGlint);
  c.Set(20, 4, kGlint);
  c.Line(16, 8, 19, 8, kSkinShade);
  c.Set(17, 6, kSkinShade);
  c.Line(17, 25, 17, 30, kMan);
  // Muzzle flash at the hands: a burst of red, orange and yellow.
  const double cx = 17.5, cy = 16.5;
  c.Poly({{cx - 6.5, cy}, {cx - 1.5, cy - 1.5}, {cx, cy - 5.5}, {cx + 1.5, cy - 1.5}, {cx + 6.5, cy},
          {cx + 1.5, cy + 1.5}, {cx, cy + 4}, {cx - 1.5, cy + 1.5}}, Rgb(0xE81010));
  c.Poly({{cx - 4, cy - 4}, {cx, cy - 1}, {cx + 4, cy - 4}, {cx + 1, cy}, {cx + 4, cy + 3.5},
          {cx, cy + 1}, {cx - 4, cy + 3.5}, {cx - 1, cy}}, Rgb(0xE81010));
  c.Ellipse(cx, cy, 2.5, 2.5, Rgb(0xFF9000));
  c.Ellipse(cx, cy, 1.2, 1.2, Rgb(0xFFF080));
  return c;
}

Canvas GunmanProfile() {
  Canvas c(35, 35);
  // Legs in a stride.
  c.Poly({{18, 23}, {23, 23}, {26, 31}, {22.5, 31}}, kSuitShade);
  c.Poly({{15, 23}, {20, 23}, {16, 31}, {12, 31}}, kSuit);
  c.Rect(9, 31, 15, 32, kShoe);
  c.Rect(22, 31, 27, 32, kShoe);
  // Jacket.
  c.Poly({{15, 11}, {22, 11}, {24, 14}, {23, 24}, {14, 24}}, kSuit);
  // Head: nose forward, hair at the back.
  c.Rect(17, 9, 19, 11, kSkinShade);
  c.Ellipse(18.5, 5.5, 4, 4.5, kSkin);
  c.Rect(14, 5, 14, 7, kSkin);
  c.PaintPoly({{14, 0}, {24, 0}, {24, 9}, {21, 8}, {20, 3}, {15, 3}}, kHair);
  c.Rect(20, 5, 21, 6, kSkinShade);
  // Sunglasses: the lens at the front, the arm back to the ear.
  c.Rect(14, 4, 17, 5, kGlasses);
  c.Line(18, 4, 20, 4, kGlasses);
  // Arm held straight out with the pistol.
  c.Poly({{16, 12}, {21, 12}, {20, 15}, {8, 15.5}, {8, 12.5}}, kSuitLight);
  c.Rect(5, 12, 7, 15, kSkin);
  c.Rect(1, 11, 6, 12, kGun);
  c.Rect(5, 13, 6, 16, kGun);
  c.Outline(kMan);
  c.Set(15, 4, kGlint);
  c.Line(15, 8, 16, 8, kSkinShade);
  c.Line(16, 14, 21, 14, kSuitShade);
  c.Rect(15, 23, 22, 23, kSuitShade);
  return c;
}

}  // namespace art
