// Scene rendering: coloured rectangles, holes and splats, background objects,
// the status text, and the screen shake.
#include <algorithm>
#include <iterator>

#include "level/catalogue.h"
#include "platform/convert.h"
#include "play/level_play.h"

namespace {

// The masked draw of picture index of one picture set; false when the set
// has no such picture (the drawing routine then stops for this frame). Given
// parts of the image, only inside those.
bool DrawPicture(platform::Bitmap& img, const Catalogue& pics, bool sprite, int64_t index, int32_t left,
                 int32_t top, int32_t width, int32_t height, const platform::PixelRect* parts = nullptr,
                 size_t partCount = 0) {
  if (index < INT32_MIN || index > INT32_MAX) return false;
  const auto* mask = pics.Picture(sprite ? PictureSet::SpriteMask : PictureSet::BGMask, static_cast<int>(index));
  const auto* pic = pics.Picture(sprite ? PictureSet::Sprite : PictureSet::BG, static_cast<int>(index));
  if (!mask || !pic) return false;
  if (!parts) platform::MaskedDraw(img, left, top, width, height, *mask, *pic);
  else
    for (size_t i = 0; i < partCount; ++i) platform::MaskedDraw(img, left, top, width, height, *mask, *pic, parts[i]);
  return true;
}

}  // namespace

bool LevelPlay::DrawSpritePicture(int64_t index, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!DrawPicture(Image, pictures_, true, index, left, top, width, height)) return false;
  // Over the kept front layer: it is drawn again where the sprite landed.
  if (overBackdrop_) {
    int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    int64_t x1 = std::min<int64_t>(int64_t{left} + width, Image.width);
    int64_t y1 = std::min<int64_t>(int64_t{top} + height, Image.height);
    if (x0 < x1 && y0 < y1) {
      // Past the room kept (never, with 20 slots), the whole image is fresh.
      if (freshCount_ == kMostFresh) freshCount_ = 0, x0 = 0, y0 = 0, x1 = Image.width, y1 = Image.height;
      fresh_[freshCount_++] = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                               static_cast<int>(y1 - y0)};
    }
  }
  return true;
}

void LevelPlay::DrawColors() {
  platform::Box boxes[decltype(S.Colors)::size()];
  size_t n = 0;
  for (size_t i = 1; i <= S.Colors.size() && n < std::size(boxes); ++i) {
    const ColorBlock& c = S.Colors(i);
    if (!c.Visible) continue;
    // Converted on every draw. A text that is no colour value 0x00BBGGRR
    // (not a number, or outside 0 to 0xFFFFFF) stops the rectangles here.
    auto value = platform::ToInt32(c.Color);
    if (!value || *value < 0 || *value > 0x00FFFFFF) break;
    boxes[n++] = {c.Left, c.Top, static_cast<int64_t>(c.Left) + c.Width, static_cast<int64_t>(c.Top) + c.Height,
                  platform::FromWinColor(static_cast<uint32_t>(*value))};
  }
  // In slot order, a later rectangle over an earlier one.
  platform::FillBoxes(Image, boxes, n);
}

void LevelPlay::DrawHoles() {
  // Hole i before splat i, slot by slot.
  for (size_t i = 1; i <= std::max(S.Holes.size(), S.Splats.size()); ++i) {
    if (i <= S.Holes.size()) {
      const LevelBG& h = S.Holes(i);
      if (h.Active && !DrawPicture(Image, pictures_, false, levelfile::kHoles.Kind, h.Left, h.Top, h.Width, h.Height))
        return;
    }
    if (i > S.Splats.size()) continue;
    const LevelBG& s = S.Splats(i);
    if (s.Active && !DrawPicture(Image, pictures_, false, levelfile::kSplats.Kind, s.Left, s.Top, s.Width, s.Height))
      return;
  }
}

void LevelPlay::DrawBG(bool ForeGround) {
  for (size_t i = 1; i <= S.BGs.size(); ++i) {
    const LevelBG& b = S.BGs(i);
    if (!b.Active) continue;
    if (ForeGround ? b.Facing != 1 : b.Facing != 2) continue;
    // Over the kept backdrop the front layer is drawn only where the frame is
    // fresh: elsewhere it is still there from the frame before.
    const bool fresh = !ForeGround && overBackdrop_;
    if (!DrawPicture(Image, pictures_, false, b.Type, b.Left, b.Top, b.Width, b.Height, fresh ? fresh_ : nullptr,
                     freshCount_))
      return;
  }
}

void LevelPlay::SetTextFont(const std::string& FontName, int16_t Size, bool Bold, bool Italic, bool Underline,
                            uint32_t Color) {
  font_.bold = Bold;
  font_.italic = Italic;
  font_.name = FontName;
  font_.points = Size;
  font_.underline = Underline;
  textColor_ = Color;
}

void LevelPlay::DrawText() {
  SetTextFont("Arial", 12, true, false, false, 0);
  const std::string text = "HP: " + std::to_string(S.PlayerHP) + " %";
  platform::Text().TextOut(Image, 0, 0, text, font_, platform::FromWinColor(textColor_));
}

void LevelPlay::DoShake() {
  if (S.ShakeCount <= 0) return;
  if (!ShakeRestKnown) {
    // Where the window stands as the shake begins; a shake restarted halfway
    // keeps this place, and the end of the shake brings the window back to it.
    ShakeRestLeft = host_.WindowLeft();
    ShakeRestTop = host_.WindowTop();
    ShakeRestKnown = true;
  }
  const int32_t step = (S.ShakeCount % 2 != 0) ? 15 : -15;
  // A window that cannot move now (minimised) tries the same step next frame.
  if (!host_.MoveTo(host_.WindowLeft() + step, host_.WindowTop() + step)) return;
  S.ShakeCount += 1;
  if (S.ShakeCount == 10) {
    S.ShakeCount = 0;
    if (host_.MoveTo(ShakeRestLeft, ShakeRestTop)) ShakeRestKnown = false;
  }
}
