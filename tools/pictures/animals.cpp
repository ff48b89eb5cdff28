// The farm animals: pig, cow, sheep and dog, side views.
#include <cmath>

#include "art.h"

namespace art {

Canvas Pig() {
  const Colour body = Rgb(0xF4A6B8), shade = Rgb(0xD97A94), light = Rgb(0xFFCCD8);
  const Colour snout = Rgb(0xE8849C), dark = Rgb(0x7A2E44), line = Rgb(0x5A1E30);
  Canvas c(35, 35);
  // Far legs behind, a shade darker.
  Canvas far(35, 35);
  far.Rect(13, 25, 15, 31, shade);
  far.Rect(23, 25, 25, 31, shade);
  c.Layer(far, line);
  // The curly tail.
  Canvas tail(35, 35);
  for (auto p : std::initializer_list<Pt>{{31, 18}, {32, 18}, {33, 17}, {33, 16}, {32, 15}, {31, 16}})
    tail.Set(static_cast<int>(p.x), static_cast<int>(p.y), shade);
  c.Layer(tail, line);
  Canvas pig(35, 35);
  pig.Ellipse(19.5, 19.6, 11, 7.9, body);
  pig.Ellipse(10, 18.5, 6.5, 6, body);
  pig.Rect(9, 25, 11, 31, body);
  pig.Rect(26, 25, 28, 31, body);
  pig.EdgeShade(body, shade, 0, 1, 2);
  pig.EdgeShade(body, light, 0, -1, 1);
  // Snout: a flat disc at the front of the face.
  pig.Rect(1, 17, 4, 22, snout);
  pig.Rect(2, 16, 3, 16, snout);
  pig.Rect(2, 23, 3, 23, snout);
  c.Layer(pig, line);
  // The ear flops forward over the brow.
  Canvas ear(35, 35);
  ear.Poly({{8.5, 15}, {14, 14}, {13, 9.5}, {10, 9}, {5.5, 13}}, shade);
  ear.EdgeShade(shade, light, 0, -1, 1);
  c.Layer(ear, line);
  c.Set(1, 19, dark);
  c.Set(1, 20, dark);
  c.Set(3, 19, dark);
  c.Set(3, 20, dark);
  // Eye under the ear.
  c.Set(7, 16, Rgb(0x1A0A10));
  c.Set(8, 16, Rgb(0xFFFFFF));
  // Hooves and mouth.
  for (int x : {9, 10, 11, 13, 14, 15, 23, 24, 25, 26, 27, 28}) c.Set(x, 31, dark);
  c.Set(5, 22, dark);
  c.Set(6, 22, dark);
  return c;
}

Canvas Cow() {
  const Colour white = Rgb(0xF6F6F2), shade = Rgb(0xC4C4CC), black = Rgb(0x1C1C1C);
  const Colour pink = Rgb(0xF0A0AC), horn = Rgb(0xEEE4C4), hoof = Rgb(0x484040), line = Rgb(0x141414);
  Canvas c(35, 35);
  Canvas far(35, 35);
  far.Rect(16, 22, 17, 30, shade);
  far.Rect(25, 22, 26, 30, shade);
  c.Layer(far, line);
  Canvas cow(35, 35);
  // Boxy body with rounded corners.
  cow.Rect(11, 11, 30, 22, white);
  for (auto p : std::initializer_list<Pt>{{11, 11}, {30, 11}, {11, 22}, {30, 22}})
    cow.Set(static_cast<int>(p.x), static_cast<int>(p.y), kClear);
  cow.Poly({{7, 9}, {13, 11}, {13, 19}, {9, 18}}, white);
  cow.Rect(12, 22, 14, 30, white);
  cow.Rect(28, 22, 30, 30, white);
  cow.EdgeShade(white, shade, 0, 1, 1);
  cow.PaintEllipse(17, 14, 4, 3.5, black);
  cow.PaintEllipse(26, 19, 3.5, 3.5, black);
  cow.PaintEllipse(29, 12, 2.5, 2, black);
  cow.PaintEllipse(13, 21, 2, 2, black);
  cow.Ellipse(25.5, 23.5, 2.5, 1.5, pink);
  c.Layer(cow, line);
  // The long face: a white blaze down the front, black round the ear.
  Canvas head(35, 35);
  head.Poly({{2.5, 6.5}, {9, 6.5}, {10, 12}, {7.5, 21}, {1, 21}, {0.5, 15}}, white);
  head.PaintPoly({{6, 5}, {11, 5}, {11, 13}, {8, 14}}, black);
  head.PaintPoly({{0, 15.5}, {8, 15.5}, {8, 22}, {0, 22}}, pink);
  c.Layer(head, line);
  Canvas ear(35, 35);
  ear.Poly({{8, 8}, {13.5, 7}, {14, 9.5}, {9, 10.5}}, black);
  ear.Set(12, 8, pink);
  c.Layer(ear, line);
  Canvas horns(35, 35);
  horns.Rect(5, 5, 6, 6, horn);
  horns.Set(5, 4, horn);
  horns.Set(4, 3, horn);
  c.Layer(horns, line);
  c.Set(4, 10, line);
  c.Set(2, 17, line);
  c.Rect(12, 30, 14, 31, hoof);
  c.Rect(16, 30, 17, 31, hoof);
  c.Rect(25, 30, 26, 31, hoof);
  c.Rect(28, 30, 30, 31, hoof);
  // Tail with its tuft.
  c.Line(31, 12, 32, 19, line);
  c.Rect(32, 20, 33, 23, black);
  return c;
}

Canvas Sheep() {
  const Colour wool = Rgb(0xF4F2E8), curl = Rgb(0xC8C4B4), face = Rgb(0x2E2A28);
  const Colour faceLight = Rgb(0x4A4440), line = Rgb(0x2A2622);
  Canvas c(35, 35);
  // Thin dark legs.
  for (int x : {13, 17, 24, 28}) c.Rect(x, 22, x + 1, 31, x == 17 || x == 24 ? Rgb(0x1A1816) : face);
  // A cloud of wool.
  c.Ellipse(20.5, 17, 10, 7, wool);
  const double bumps[][2] = {{12, 13}, {16, 10.5}, {21, 10}, {26, 10.5}, {30, 13.5}, {31, 18},
                             {29, 22}, {24, 23.5}, {18, 23.5}, {13, 22}, {10.5, 17.5}};
  for (auto& b : bumps) c.Ellipse(b[0], b[1], 3, 3, wool);
  c.EdgeShade(wool, curl, 0, 1, 1);
  // Curls in the fleece.
  const int curls[][2] = {{15, 14}, {20, 13}, {25, 14}, {17, 18}, {23, 18}, {28, 17}, {14, 20}, {20, 21}, {26, 21}};
  for (auto& k : curls) {
    c.Paint(k[0], k[1], curl);
    c.Paint(k[0] + 1, k[1], curl);
    c.Paint(k[0] - 1, k[1] - 1, curl);
  }
  // Dark face, pointing down and forward, with a woolly cap.
  c.Poly({{4, 11}, {9, 10}, {11, 14}, {7, 20}, {3, 20}, {2, 16}}, face);
  c.Ellipse(9.5, 10.5, 2.5, 2, wool);
  c.Outline(line);
  // The ear sticks out sideways over the fleece.
  Canvas ear(35, 35);
  ear.Poly({{10, 12.5}, {13.5, 13}, {13.5, 14.5}, {10, 14.8}}, face);
  c.Layer(ear, line);
  c.Set(5, 14, Rgb(0xF0E8D0));
  c.Set(6, 14, faceLight);
  c.Set(3, 18, faceLight);
  return c;
}

Canvas Dog(int w, int h) {
  // Drawn on a 40 x 33 grid and scaled into the picture, feet on its bottom row.
  const double s = std::min(w / 40.0, h / 33.0);
  const double oy = h - 33 * s;
  auto X = [&](double x) { return x * s; };
  auto Y = [&](double y) { return oy + y * s; };
  auto P = [&](std::initializer_list<Pt> pts) {
    std::vector<Pt> v;
    for (auto p : pts) v.push_back({X(p.x), Y(p.y)});
    return v;
  };
  auto px = [&](double x, double y) { return Pt{std::floor(X(x + 0.5)), std::floor(Y(y + 0.5))}; };

  const Colour fur = Rgb(0xA8682E), shade = Rgb(0x7A4A1E), light = Rgb(0xC98C4C);
  const Colour patch = Rgb(0xA4A4A8), ear = Rgb(0x5E3616), line = Rgb(0x26160A);
  const Colour collar = Rgb(0xE02828), nose = Rgb(0x141010);
  Canvas c(w, h);
  // Far legs.
  c.Poly(P({{13, 21}, {16, 21}, {16, 31}, {13, 31}}), shade);
  c.Poly(P({{26, 21}, {29, 21}, {29, 31}, {26, 31}}), shade);
  // Tail held up, curving over the back.
  c.Poly(P({{9, 15}, {11, 13}, {6, 5}, {4, 4}, {5, 7}}), fur);
  c.Ellipse(X(20), Y(17), X(11.5), s * 6, fur);
  // Neck and head: a round skull, a short square muzzle.
  c.Poly(P({{25, 12}, {30, 9}, {34, 13}, {32, 20}, {27, 20}}), fur);
  c.Ellipse(X(32), Y(10.5), s * 4.8, s * 4.5, fur);
  c.Poly(P({{35, 9}, {39, 10}, {39.5, 14}, {35, 15}}), fur);
  c.Poly(P({{9.5, 21}, {12.5, 21}, {12.5, 31}, {9.5, 31}}), fur);
  c.Poly(P({{29.5, 21}, {32.5, 21}, {32.5, 31}, {29.5, 31}}), fur);
  c.EdgeShade(fur, shade, 0, 1, 1);
  c.EdgeShade(fur, light, 0, -1, 1);
  // Grey patches.
  c.PaintEllipse(X(16), Y(15), s * 4, s * 3.5, patch);
  c.PaintEllipse(X(25), Y(19), s * 3, s * 2.5, patch);
  // A lighter muzzle.
  c.PaintPoly(P({{35, 11.5}, {40, 11.5}, {40, 15}, {34, 15}}), light);
  // Collar.
  c.PaintPoly(P({{25.5, 12.5}, {28, 11.5}, {31, 19.5}, {28.5, 20.5}}), collar);
  // Floppy ear hanging behind the eye.
  c.Poly(P({{28.5, 6.5}, {32, 6}, {31.5, 12.5}, {29.5, 13.5}, {28, 10}}), ear);
  c.Outline(line);
  auto dot = [&](double x, double y, Colour k) {
    Pt p = px(x, y);
    c.Set(static_cast<int>(p.x), static_cast<int>(p.y), k);
  };
  dot(39, 10, nose);
  dot(39, 11, nose);
  dot(34, 9, Rgb(0x101010));
  dot(35, 9, Rgb(0xFFFFFF));
  dot(36, 15, Rgb(0xE87088));
  dot(36, 16, Rgb(0xE87088));
  return c;
}

}  // namespace art
