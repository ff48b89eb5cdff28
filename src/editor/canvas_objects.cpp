/*
 * Works out the box each canvas object covers and uses it to find what lies under a point. Sprites
 * and background objects store only a position, so their size is looked up from the thumbnail of
 * the slot's kind, while coloured areas carry their own. ObjectAt and ObjectRect share these
 * sizes, so the hit area and the reported rectangle agree.
 */
#include "editor/canvas_objects.h"

namespace {

ImageBox BoxOf(const platform::Bitmap* thumb) {
  if (!thumb) return {kPlaceholderSize, kPlaceholderSize, true};
  return {thumb->width, thumb->height, false};
}

bool Inside(int32_t x, int32_t y, int64_t left, int64_t top, int64_t w, int64_t h) {
  // The right and bottom edges are outside: a box at 10 with width 35 covers 10 to 44. The 64-bit
  // parameters keep left + w from overflowing.
  return x >= left && y >= top && x < left + w && y < top + h;
}

}  // namespace

ImageBox SpriteImageBox(const Catalogue& pictures, int kind) { return BoxOf(pictures.SpriteThumb(kind)); }
ImageBox BGImageBox(const Catalogue& pictures, int kind) { return BoxOf(pictures.BGThumb(kind)); }

CanvasHit ObjectAt(const EditorModel& m, const Catalogue& pictures, int32_t x, int32_t y) {
  const CanvasModel& c = m.Canvas;
  // Searches from front to back, so the first hit is the topmost; within a layer the highest slot
  // lies in front.
  for (int i = kSpriteSlots; i >= 1; --i) {
    const CanvasImage& e = c.Enemy[static_cast<size_t>(i)];
    if (!e.Visible) continue;
    ImageBox b = SpriteImageBox(pictures, m.State.Sprites(static_cast<size_t>(i)).SpriteKind);
    if (Inside(x, y, e.Left, e.Top, b.Width, b.Height)) return {CanvasTarget::Sprite, i};
  }
  for (int i = kBGArraySlots; i >= 1; --i) {
    const CanvasImage& g = c.bg[static_cast<size_t>(i)];
    if (!g.Visible) continue;
    ImageBox b = BGImageBox(pictures, m.State.BGKind(static_cast<size_t>(i)));
    if (Inside(x, y, g.Left, g.Top, b.Width, b.Height)) return {CanvasTarget::BG, i};
  }
  for (int i = kColourSlots; i >= 1; --i) {
    const ColourArea& a = c.shpColor[static_cast<size_t>(i)];
    // Areas come last because they lie behind both kinds of image.
    if (a.Visible && Inside(x, y, a.Left, a.Top, a.Width, a.Height)) return {CanvasTarget::Area, i};
  }
  return {};
}

CanvasRect ObjectRect(const EditorModel& m, const Catalogue& pictures, CanvasHit what) {
  const CanvasModel& c = m.Canvas;
  const auto n = static_cast<size_t>(what.Slot);
  switch (what.Target) {
    case CanvasTarget::Sprite:
      if (IsSpriteSlot(what.Slot) && c.Enemy[n].Visible) {
        const ImageBox b = SpriteImageBox(pictures, m.State.Sprites(n).SpriteKind);
        return {c.Enemy[n].Left, c.Enemy[n].Top, b.Width, b.Height};
      }
      break;
    case CanvasTarget::BG:
      if (IsBGSlot(what.Slot) && c.bg[n].Visible) {
        const ImageBox b = BGImageBox(pictures, m.State.BGKind(n));
        return {c.bg[n].Left, c.bg[n].Top, b.Width, b.Height};
      }
      break;
    case CanvasTarget::Area:
      if (IsColourSlot(what.Slot) && c.shpColor[n].Visible) {
        const ColourArea& a = c.shpColor[n];
        return {a.Left, a.Top, a.Width, a.Height};
      }
      break;
    case CanvasTarget::Bare: break;
  }
  // A bare target, a free slot or one out of range ends here with a zero-sized rectangle, for
  // which Empty() is true.
  return {};
}
