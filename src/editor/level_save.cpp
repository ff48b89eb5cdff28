#include "editor/level_save.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "level/level_schema.h"
#include "level/loader.h"  // kTwipsPerPixel
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

namespace lf = levelfile;

// Every value goes into the file in memory; the file on disk is replaced
// once, when all are written. Each section's values go in together, which
// finds the section and its keys once: the same as writing them one by one.
using Writes = platform::ProfileFile::KeyValue;

// ReadSize takes a size back as a 16-bit number, so one above 32767 twips would not convert and
// the canvas would keep its earlier size.
static_assert(int64_t{kLargestCanvasPx} * kTwipsPerPixel <= INT16_MAX, "the largest canvas must save a readable size");

// A number as the file holds it.
class Num {
 public:
  explicit Num(int64_t v) : size_(static_cast<size_t>(std::to_chars(text_, text_ + sizeof text_, v).ptr - text_)) {}
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[24];
  size_t size_;
};

std::string_view TrueFalse(VBool b) { return b != kFalse ? lf::kTrueText : lf::kFalseText; }

// Sprite and background sections share the three keys of a free slot.
static_assert(lf::sprite::Type.Name == lf::bg::Type.Name && lf::sprite::Left.Name == lf::bg::Left.Name &&
              lf::sprite::Top.Name == lf::bg::Top.Name);

// Each kind of section's keys, in the order they are written, looked over
// once here: each is written as it stands, none twice.
using Keys = platform::ProfileLayout::Keys;
constexpr std::string_view kFreeSlotKeys[] = {lf::sprite::Type, lf::sprite::Left, lf::sprite::Top};
constexpr std::string_view kSpriteKeys[] = {
    lf::sprite::Type,        lf::sprite::Left,   lf::sprite::Top,    lf::sprite::HP,       lf::sprite::LimitLeft,
    lf::sprite::LimitRight,  lf::sprite::LimitTop, lf::sprite::LimitBottom, lf::sprite::SpeedX, lf::sprite::SpeedY,
    lf::sprite::ShowHide,    lf::sprite::Show,   lf::sprite::Hide,   lf::sprite::Hidden,
};
constexpr std::string_view kBGKeys[] = {lf::bg::Type, lf::bg::Left, lf::bg::Top, lf::bg::Fore};
constexpr std::string_view kFreeColourKeys[] = {lf::col::Visible};
constexpr std::string_view kColourKeys[] = {lf::col::Color, lf::col::Left,   lf::col::Top,
                                            lf::col::Width, lf::col::Height, lf::col::Visible};
constexpr std::string_view kGenKeys[] = {lf::gen::Width, lf::gen::Height, lf::gen::Desc,  lf::gen::Name,   lf::gen::Midi,
                                         lf::gen::Next,  lf::gen::Cheat,  lf::gen::Color, lf::gen::LvlType};
constexpr Keys kFreeSlot{kFreeSlotKeys}, kSprite{kSpriteKeys}, kBG{kBGKeys}, kFreeColour{kFreeColourKeys},
    kColour{kColourKeys}, kGen{kGenKeys};
static_assert(kFreeSlot.Plain() && kSprite.Plain() && kBG.Plain() && kFreeColour.Plain() && kColour.Plain() &&
              kGen.Plain());
// The longest list: a section's writes are put together in room for it.
constexpr size_t kMostKeys = std::size(kSpriteKeys);
static_assert(std::size(kFreeSlotKeys) <= kMostKeys && std::size(kBGKeys) <= kMostKeys &&
              std::size(kFreeColourKeys) <= kMostKeys && std::size(kColourKeys) <= kMostKeys &&
              std::size(kGenKeys) <= kMostKeys);

// The writes of a section go into a file in memory (platform::ProfileFile)
// or into the text they make of a file that holds just the level
// (platform::ProfileLayout): values[i] for the i-th key.
void Put(platform::ProfileFile& file, std::string_view sec, const Keys& keys,
         std::span<const std::string_view> values) {
  Writes w[kMostKeys];
  const size_t n = std::min(keys.List().size(), values.size());
  for (size_t i = 0; i < n; ++i) w[i] = {keys.List()[i], values[i]};
  file.WriteSection(sec, std::span<const Writes>(w, n));
}
void Put(platform::ProfileLayout& layout, std::string_view sec, const Keys& keys,
         std::span<const std::string_view> values) {
  layout.WriteSection(sec, keys, values);
}

template <typename File>
void WriteFreeSlot(File& file, const std::string& sec) {
  const std::string_view v[] = {lf::kEmpty, lf::kEmpty, lf::kEmpty};
  Put(file, sec, kFreeSlot, v);
}

template <typename File>
void WriteSprite(File& file, const EditorModel& m, int n) {
  const std::string sec = lf::kSprites(n);
  if (!IsSpriteSlot(n) || !m.Canvas.Enemy[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(file, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const EditorState& s = m.State;
  const CanvasImage& e = m.Canvas.Enemy[i];
  const Num kind(s.SpriteKind(i)), left(e.Left), top(e.Top);
  const bool showHide = s.SpriteShowHide(i) != kFalse;
  const std::string_view v[] = {
      kind,
      left,
      top,
      s.SpriteHP(i),
      s.SpriteLimitLeft(i),
      s.SpriteLimitRight(i),
      s.SpriteLimitTop(i),
      s.SpriteLimitBottom(i),
      s.SpriteSpeedX(i),
      s.SpriteSpeedY(i),
      TrueFalse(s.SpriteShowHide(i)),
      showHide ? std::string_view(s.SpriteShow(i)) : lf::kEmpty,
      showHide ? std::string_view(s.SpriteHide(i)) : lf::kEmpty,
      TrueFalse(s.SpriteHidden(i)),
  };
  static_assert(std::size(v) == std::size(kSpriteKeys));
  Put(file, sec, kSprite, v);
}

template <typename File>
void WriteBG(File& file, const EditorModel& m, int n) {
  const std::string sec = lf::kBGs(n);
  if (!IsBGSlot(n) || !m.Canvas.bg[static_cast<size_t>(n)].Visible) {
    WriteFreeSlot(file, sec);
    return;
  }
  const auto i = static_cast<size_t>(n);
  const CanvasImage& g = m.Canvas.bg[i];
  const Num kind(m.State.BGKind(i)), left(g.Left), top(g.Top);
  const std::string_view v[] = {kind, left, top, m.State.BGFore(i) != kFalse ? lf::kT : lf::kF};
  static_assert(std::size(v) == std::size(kBGKeys));
  Put(file, sec, kBG, v);
}

template <typename File>
void WriteColour(File& file, const EditorModel& m, int n) {
  const std::string sec = lf::kColours(n);
  if (!IsColourSlot(n) || !m.Canvas.shpColor[static_cast<size_t>(n)].Visible) {
    const std::string_view v[] = {lf::kF};
    Put(file, sec, kFreeColour, v);
    return;
  }
  const ColourArea& a = m.Canvas.shpColor[static_cast<size_t>(n)];
  const Num color(a.FillColor), left(a.Left), top(a.Top), width(a.Width), height(a.Height);
  const std::string_view v[] = {color, left, top, width, height, lf::kT};
  static_assert(std::size(v) == std::size(kColourKeys));
  Put(file, sec, kColour, v);
}

template <typename File>
void WriteEverySection(EditorModel& m, File& file) {
  const CanvasModel& c = m.TheCanvas();
  const PaletteModel& p = m.ThePalette();
  const Num width(int64_t{c.WidthPx} * kTwipsPerPixel), height(int64_t{c.HeightPx} * kTwipsPerPixel),
      color(p.chkBGColor == kNoOption ? 0 : p.chkBGColor), type(p.opLvlType == kNoOption ? 0 : p.opLvlType);
  const std::string_view gen[] = {width,     height,     p.txtLvlDesc, p.txtLvlName, p.txtMidi,
                                  p.txtNextLVL, p.txtCheat, color,        type};
  static_assert(std::size(gen) == std::size(kGenKeys));
  Put(file, lf::gen::kSection, kGen, gen);
  for (int n = 0; n <= std::max({kSpriteSlots, kBGArraySlots, kColourSlots}); ++n) {
    if (n <= kSpriteSlots) WriteSprite(file, m, n);
    // The slots past those the editor places into are written when they hold
    // an object, or to free one the file holds: never left behind unseen.
    if (n <= kBGSlots ||
        (n <= kBGArraySlots && (m.Canvas.bg[static_cast<size_t>(n)].Visible || file.HasSection(lf::kBGs(n)))))
      WriteBG(file, m, n);
    if (n <= kColourSlots) WriteColour(file, m, n);
  }
}

}  // namespace

void WriteLevelInto(EditorModel& m, platform::ProfileFile& file) { WriteEverySection(m, file); }
void WriteLevelInto(EditorModel& m, platform::ProfileLayout& layout) { WriteEverySection(m, layout); }

bool WriteLevel(EditorModel& m, const std::string& path, std::string* why) {
  // The save follows the writes at once: the folder is locked from the read on.
  platform::ProfileFile file(path, platform::ProfileFile::Values::Cut, platform::ProfileFile::Locked{});
  // A file that holds the level as the editor writes it, or none, takes the
  // level's text as it stands: the same bytes the writes make, made at once.
  platform::ProfileLayout layout;
  WriteLevelInto(m, layout);
  if (const std::optional<bool> saved = file.SaveLaidOut(layout)) {
    if (*saved) return true;
    if (why) *why = file.SaveError();
    return false;
  }
  WriteLevelInto(m, file);
  if (file.Save()) return true;
  if (why) *why = file.SaveError();
  return false;
}

void SaveLevel(EditorModel& m) {
  // Refused before the name is asked for, so nothing is written without a next level.
  if (m.ThePalette().txtNextLVL.empty()) {
    platform::MsgBox("Error: Must have another file to load!");
    return;
  }
  const std::string answer = platform::UserDialogs().Input(
      "Enter the name of the file with the extension.  For example: level1.ini", "Enter File Name", "");
  if (answer.empty()) return;
  const std::string path = platform::ProgramPath(answer);
  std::string why;
  if (!WriteLevel(m, path, &why))
    platform::MsgBox("The level file \"" + path + "\" could not be saved (" + why + "); the file on disk is unchanged.",
                     "", platform::MsgIcon::Error);
}
