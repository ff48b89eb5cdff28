// Background objects: tree, barn, hole, blood and fire.
#include <cmath>

#include "art.h"

namespace art {

Canvas Tree() {
  const Colour bark = Rgb(0x8A5A2C), barkDark = Rgb(0x5C3A1A), barkLight = Rgb(0xAE7842), barkLine = Rgb(0x2E1C0C);
  const Colour leafDark = Rgb(0x1C6A1E), leaf = Rgb(0x2E9432), leafLight = Rgb(0x56BA3E), leafTop = Rgb(0x98DC62);
  const Colour leafLine = Rgb(0x0A2C0C);
  Canvas c(90, 160);
  // Trunk with flaring roots.
  c.Poly({{38, 70}, {52, 70}, {53, 140}, {56, 150}, {64, 158}, {26, 158}, {34, 150}, {37, 140}}, bark);
  c.EdgeShade(bark, barkDark, 1, 0, 4);
  c.EdgeShade(bark, barkLight, -1, 0, 2);
  for (int i = 0; i < 6; ++i) {
    // The grooves step down to the right: i = 0 gives x = 40 from y = 100, i = 1 gives x = 43 from
    // y = 107, and the last ends at 51, 143. The i % 2 term keeps the spacing uneven.
    const int x = 40 + i * 2 + (i % 2);
    c.Line(x, 100 + i * 7, x, 108 + i * 7, barkDark);
  }
  c.Poly({{30, 88}, {39, 98}, {39, 102}, {28, 90}}, bark);
  c.Poly({{60, 86}, {51, 96}, {51, 100}, {62, 88}}, bark);
  // The crown: one round mass of leaf clumps, lit from the top left.
  Canvas crown(90, 160);
  crown.Ellipse(45, 50, 38, 38, leafDark);
  const int ring = 12;
  // Twelve lobes, 30 degrees apart, break up the round edge. Centres 33 out with radius 11 reach
  // 44 at most, so x stays within 1 to 89 and y within 6 to 94, inside the canvas.
  for (int i = 0; i < ring; ++i) {
    const double a = i * 2 * M_PI / ring + 0.2;
    crown.Ellipse(45 + 33 * std::cos(a), 50 + 33 * std::sin(a), 11, 11, leafDark);
  }
  Canvas lit = crown;
  // Each clump gets its lighter face toward the light.
  struct Clump { double x, y, r; };
  const Clump clumps[] = {{45, 50, 26}, {28, 32, 14}, {50, 24, 15}, {66, 38, 14}, {24, 56, 13}, {68, 62, 13},
                          {40, 74, 13}, {58, 78, 11}, {20, 40, 9}, {36, 18, 10}, {70, 22, 8}, {44, 46, 14}};
  // Each tone has its own pass over the clumps; in a single loop, a later clump's mid tone would
  // cover an earlier one's highlights where they overlap.
  for (const auto& k : clumps) lit.PaintEllipse(k.x, k.y, k.r, k.r, leaf);
  // The shift scales with the clump: {45, 50, 26} gets its light patch at 37.2, 42.2 with radii
  // 15.6 and 14.3.
  for (const auto& k : clumps) lit.PaintEllipse(k.x - k.r * 0.3, k.y - k.r * 0.3, k.r * 0.6, k.r * 0.55, leafLight);
  for (const auto& k : clumps)
    lit.PaintEllipse(k.x - k.r * 0.45, k.y - k.r * 0.45, k.r * 0.25, k.r * 0.22, leafTop);
  lit.EdgeShade(leafLight, leafDark, 1, 1, 2);
  lit.EdgeShade(leaf, leafDark, 1, 1, 3);
  // Crown and trunk are outlined separately, before the stamp. The trunk's top at y = 70 lies
  // behind the crown, and one outline around the joined shape would leave no dark leaf edge across
  // it.
  lit.Outline(leafLine);
  c.Outline(barkLine);
  c.Stamp(lit, 0, 0);
  return c;
}

Canvas Barn() {
  const Colour red = Rgb(0xB42222), redDark = Rgb(0x841818), plank = Rgb(0x961C1C), redLight = Rgb(0xD03A2E);
  const Colour white = Rgb(0xF2F0E8), whiteShade = Rgb(0xC8C4B8), roof = Rgb(0x4C4C56), roofLight = Rgb(0x6C6C78);
  const Colour inside = Rgb(0x22140A), hay = Rgb(0xE0B040), hayDark = Rgb(0xA87C20), stone = Rgb(0x8C8A84);
  const Colour line = Rgb(0x2A0C0C);
  Canvas c(225, 169);
  // Walls under the gable.
  c.Rect(18, 66, 206, 166, red);
  c.Poly({{112.5, 10}, {207, 70}, {18, 70}}, red);
  // The strokes start at y = 10 and overshoot the gable, whose slope at x = 24 only begins near y
  // = 66. The mask below clears the excess.
  for (int x = 24; x < 206; x += 7) c.Line(x, 10, x, 166, plank);
  c.Replace(plank, plank);
  Canvas walls(225, 169);
  // These two shapes must match the red ones above, as whatever lies outside them is cleared. The
  // clearing has to come before the roof, whose eaves reach past the walls and would be cut off.
  walls.Rect(18, 66, 206, 166, red);
  walls.Poly({{112.5, 10}, {207, 70}, {18, 70}}, red);
  for (int y = 0; y < 169; ++y)
    for (int x = 0; x < 225; ++x)
      if (!walls.Opaque(x, y)) c.Set(x, y, kClear);
  c.Rect(18, 160, 206, 166, stone);
  for (int x = 18; x < 206; x += 12) c.Line(x, 160, x, 166, Rgb(0x6C6A64));
  // Corner boards.
  c.Rect(18, 60, 22, 159, white);
  // The boards start at y = 60 so that their tops end under the roof drawn next, which covers
  // about y = 59 to 67 at x = 18.
  c.Rect(202, 60, 206, 159, white);
  // The pitched roof, its edges seen end-on.
  c.Poly({{112.5, 0}, {225, 70}, {225, 78}, {112.5, 9}, {0, 78}, {0, 70}}, roof);
  c.PaintPoly({{112.5, 0}, {225, 70}, {225, 72}, {112.5, 3}, {0, 72}, {0, 70}}, roofLight);
  c.Poly({{112.5, 9}, {216, 74}, {216, 77}, {112.5, 13}, {9, 77}, {9, 74}}, white);
  // Hayloft door with hay showing.
  c.Rect(96, 36, 129, 64, white);
  c.Rect(100, 40, 125, 64, inside);
  c.Poly({{100, 65}, {102, 56}, {108, 52}, {114, 54}, {120, 51}, {125, 56}, {126, 65}}, hay);
  for (int x = 103; x < 124; x += 3) c.Line(x, 58, x + 1, 64, hayDark);
  // Small windows on either side.
  for (int wx : {36, 168}) {
    c.Rect(wx, 84, wx + 21, 103, white);
    c.Rect(wx + 3, 87, wx + 18, 100, Rgb(0x2A3C5C));
    c.Rect(wx + 3, 87, wx + 8, 91, Rgb(0x5C7CA8));
    c.Line(wx + 10, 87, wx + 10, 100, white);
    c.Line(wx + 11, 87, wx + 11, 100, white);
    c.Line(wx + 3, 93, wx + 18, 93, white);
  }
  // The open doorway: dark inside, hay on the floor.
  c.Rect(78, 96, 147, 159, inside);
  c.Rect(74, 92, 151, 95, white);
  c.Rect(74, 92, 77, 159, white);
  c.Rect(148, 92, 151, 159, white);
  c.Poly({{80, 159}, {84, 146}, {96, 140}, {110, 143}, {122, 138}, {136, 142}, {146, 150}, {147, 159}}, hay);
  for (int x = 84; x < 146; x += 5) c.Line(x, 150, x + 2, 158, hayDark);
  // The two sliding doors pushed aside, white-braced.
  for (int dx : {40, 155}) {
    c.Rect(dx, 108, dx + 29, 159, redDark);
    c.Rect(dx, 108, dx + 29, 111, white);
    c.Rect(dx, 156, dx + 29, 159, white);
    c.Rect(dx, 108, dx + 3, 159, white);
    c.Rect(dx + 26, 108, dx + 29, 159, white);
    // Three strokes, each one row lower, make a brace three pixels thick; on the left door the
    // first runs from 43, 111 to 66, 153.
    for (int t = 0; t < 3; ++t) {
      c.Line(dx + 3, 111 + t, dx + 26, 155 + t - 2, white);
      c.Line(dx + 26, 111 + t, dx + 3, 155 + t - 2, white);
    }
  }
  // The rail takes the two rows just above the doors, and comes after the doorway so that it
  // passes in front of it.
  c.Line(36, 106, 189, 106, Rgb(0x303034));
  c.Line(36, 107, 189, 107, Rgb(0x56565E));
  c.EdgeShade(white, whiteShade, 1, 1, 1);
  c.EdgeShade(red, redLight, -1, 0, 1);
  c.Outline(line);
  return c;
}

Canvas Hole() {
  Canvas c(20, 8);
  c.Ellipse(10, 4, 10, 4, Rgb(0x7A5430));
  // Raised slightly off centre, this ellipse spans y = 0.3 to 6.9 inside the outer 0 to 8, which
  // leaves the earth rim thicker at the near side.
  c.Ellipse(10, 3.6, 9, 3.3, Rgb(0x3E2814));
  c.Ellipse(10, 4, 7.5, 2.6, Rgb(0x140C06));
  c.Ellipse(10.5, 4.3, 5, 1.8, Rgb(0x050302));
  return c;
}

Canvas Blood() {
  const Colour red = Rgb(0xB00C0C), dark = Rgb(0x720404), light = Rgb(0xE8463A), line = Rgb(0x440202);
  Canvas c(34, 21);
  // A spreading pool with uneven lobes, and drops flung about it.
  c.Ellipse(16, 11.5, 10.5, 5.5, red);
  c.Ellipse(8.5, 13.5, 5.5, 4, red);
  c.Ellipse(24, 8.5, 5.5, 3.5, red);
  c.Ellipse(21.5, 15, 5, 3.5, red);
  c.Ellipse(11, 7.5, 4, 2.5, red);
  c.Ellipse(28.5, 13, 3, 2.2, red);
  c.Ellipse(14, 17, 3, 2, red);
  c.EdgeShade(red, dark, 0, 1, 1);
  c.EdgeShade(red, dark, 1, 0, 1);
  // Wet shine.
  c.PaintEllipse(13, 9.5, 3.5, 1, light);
  c.PaintEllipse(23, 7.5, 2, 0.8, light);
  c.PaintEllipse(7, 12.5, 1.5, 0.8, light);
  // The outline comes before the drops, so the pool gets a line and the tiny drops do not.
  c.Outline(line);
  // Drops flung about the pool.
  const int drops[][3] = {{2, 3, 2}, {6, 1, 1}, {30, 4, 2}, {0, 19, 2}, {30, 18, 2}, {19, 0, 1}, {32, 10, 2}};
  // Each entry is x, y and size: {30, 18, 2} fills 30 to 31 by 18 to 19 and darkens 31, 19. A drop
  // of size 1 ends up wholly dark, since both calls hit the same pixel.
  for (const auto& d : drops) {
    c.Rect(d[0], d[1], d[0] + d[2] - 1, d[1] + d[2] - 1, red);
    c.Set(d[0] + d[2] - 1, d[1] + d[2] - 1, dark);
  }
  return c;
}

Canvas Fire() {
  const Colour ember = Rgb(0xC41414), emberDark = Rgb(0x7C0A0A), emberGlow = Rgb(0xFF5020);
  const Colour log = Rgb(0x5C3418), logEnd = Rgb(0x9A6A3A);
  const Colour flame = Rgb(0xFF7A00), flameMid = Rgb(0xFFB020), flameCore = Rgb(0xFFF07A), tip = Rgb(0xE83C0C);
  const Colour line = Rgb(0x5A0A00);
  Canvas c(35, 31);
  // Flames: one tall tongue and two smaller ones.
  c.Poly({{6, 25}, {4, 16}, {7, 8}, {9, 15}, {12, 9}, {16, 1}, {19, 8}, {22, 13}, {25, 6}, {28, 13},
          {30, 19}, {29, 25}}, flame);
  c.EdgeShade(flame, tip, 0, -1, 2);
  c.PaintPoly({{9, 25}, {9, 18}, {12, 14}, {16, 7}, {19, 14}, {23, 17}, {25, 12}, {27, 19}, {26, 25}}, flameMid);
  c.PaintPoly({{12, 25}, {13, 19}, {16, 13}, {18, 18}, {22, 21}, {22, 25}}, flameCore);
  // Logs across each other, and a heap of red embers glowing between them.
  c.Poly({{2, 27.5}, {4, 25}, {21, 28}, {20, 30.5}}, log);
  c.Poly({{33, 27.5}, {31, 25}, {14, 28}, {15, 30.5}}, log);
  const double coals[][3] = {{9, 26, 3}, {14, 25.5, 3.2}, {20, 25.5, 3.2}, {26, 26, 3}, {17.5, 27.5, 3.5},
                             {11.5, 28, 2.5}, {23.5, 28, 2.5}};
  // The coals are flattened to 0.8 of their width and span x = 6 to 29, hiding the flames' flat
  // base at y = 25.
  for (const auto& k : coals) c.Ellipse(k[0], k[1], k[2], k[2] * 0.8, ember);
  c.EdgeShade(ember, emberDark, 1, 1, 1);
  for (auto p : std::initializer_list<Pt>{{9, 25}, {13, 24}, {14, 25}, {20, 24}, {21, 25}, {26, 25}, {17, 27}, {18, 27},
                                          {11, 27}, {24, 27}})
    c.Paint(static_cast<int>(p.x), static_cast<int>(p.y), emberGlow);
  c.Outline(line);
  // The cut log ends are set after the outline so that it can't darken them.
  c.Set(3, 26, logEnd);
  c.Set(3, 27, logEnd);
  c.Set(31, 26, logEnd);
  c.Set(31, 27, logEnd);
  return c;
}

// Recolours the figure's own border pixels, so the silhouette doesn't grow. A pixel counts when
// one of its four direct neighbours is not opaque; diagonals are ignored. A solid 3 by 3 block
// inside the canvas keeps only its centre, and parts one pixel wide are recoloured completely.
Canvas WithEdge(const Canvas& figure, Colour colour) {
  // Opacity is read from the untouched figure, so a transparent edge colour can't eat further
  // inward as the loop proceeds.
  Canvas c = figure;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (figure.Opaque(x, y) &&
          (!figure.Opaque(x - 1, y) || !figure.Opaque(x + 1, y) || !figure.Opaque(x, y - 1) || !figure.Opaque(x, y + 1)))
        c.Set(x, y, colour);
  return c;
}

}  // namespace art
