// varnok-campaign OUTDIR: lays out every campaign level in the editor's model,
// as a designer would with the mouse and the palette, and saves each one
// with the editor's own save into OUTDIR. The levels in assets/ are its output:
//   cmake --build build --target campaign
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "campaign.h"
#include "editor/canvas_edit.h"
#include "editor/canvas_objects.h"
#include "editor/editor_model.h"
#include "editor/level_save.h"
#include "level/catalogue.h"
#include "level/level_schema.h"
#include "platform/dialogs.h"
#include "platform/tool_options.h"
#include "platform/files.h"
#include "platform/qt/picture_file.h"
#include "platform/seams.h"

namespace {

[[noreturn]] void Fail(const LevelSpec& l, const std::string& why) {
  throw std::runtime_error(l.File + ": " + why);
}

// A box of the palette takes only so many characters.
std::string Typed(const LevelSpec& l, int value, size_t most, const char* box) {
  std::string text = std::to_string(value);
  if (text.size() > most) Fail(l, std::string(box) + " cannot hold " + text);
  return text;
}

void TypeText(const LevelSpec& l, std::string& box, const std::string& text, size_t most, const char* name) {
  if (text.size() > most) Fail(l, std::string(name) + " cannot hold \"" + text + "\"");
  box = text;
}

// A press meant for the bare canvas must not land on an image already there.
void PressBare(EditorModel& m, const Catalogue& pictures, const LevelSpec& l, int x, int y, const char* what) {
  const CanvasHit hit = ObjectAt(m, pictures, x, y);
  if (hit.Target == CanvasTarget::Sprite || hit.Target == CanvasTarget::BG)
    Fail(l, std::string(what) + " at (" + std::to_string(x) + "," + std::to_string(y) +
                ") would be pressed on the image of " + (hit.Target == CanvasTarget::Sprite ? "sprite" : "background") +
                " slot " + std::to_string(hit.Slot));
  PressCanvas(m, pictures, MouseButton::Left, x, y);
  if (m.Canvas.CurrentSlot == kNoSlot) Fail(l, std::string("no free slot for ") + what);
}

// The save asks for a file name; the designer types the level's.
class SaveAnswers final : public platform::Dialogs {
 public:
  explicit SaveAnswers(std::string file) : file_(std::move(file)) {}
  std::string Said;
  platform::MsgResult Message(const std::string& text, const std::string&, platform::MsgIcon,
                              platform::MsgButtons) override {
    Said += text;
    return platform::MsgResult::Ok;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return file_; }

 private:
  std::string file_;
};

void BuildAndSave(const LevelSpec& l, const Catalogue& pictures, const std::string& folder) {
  EditorModel m;
  m.LoadCanvas();  // the canvas opens with the palette beside it
  // The canvas window is sized by its border to the level's playfield.
  m.Canvas.WidthPx = l.Width;
  m.Canvas.HeightPx = l.Height;

  PaletteModel& p = m.ThePalette();
  m.ChooseLayer(PaletteLayer::LevelOptions);
  TypeText(l, p.txtLvlName, l.Name, kMaxNameChars, "Level Name");
  p.txtLvlDesc = l.Desc;
  TypeText(l, p.txtMidi, l.Midi, kMaxMidiChars, "Background Midi");
  TypeText(l, p.txtCheat, l.Cheat, kMaxCheatChars, "Cheat Code");
  TypeText(l, p.txtNextLVL, l.Next, kMaxNextChars, "Next File To Load");
  p.opLvlType = l.LevelType;
  m.ChooseLevelColour(0);  // "Dark Green", the level window's own colour

  m.ChooseLayer(PaletteLayer::Colors);
  for (const AreaSpec& a : l.Areas) {
    m.ChooseKind(static_cast<int16_t>(a.Swatch));
    PressBare(m, pictures, l, a.X, a.Y, "a coloured area");
    MoveOverCanvas(m, a.X + a.W, a.Y + a.H);
    PressCanvas(m, pictures, MouseButton::Left, a.X + a.W, a.Y + a.H);  // fixes it
    const ColourArea& placed = m.Canvas.shpColor[static_cast<size_t>(m.Canvas.CurrentSlot)];
    if (placed.Width != a.W || placed.Height != a.H) Fail(l, "a coloured area did not stretch to its size");
  }

  m.ChooseLayer(PaletteLayer::Sprite);
  // The editor would take more, but the game plays only the first slots.
  if (l.Sprites.size() > static_cast<size_t>(levelfile::kSprites.PlayedSlots))
    Fail(l, std::to_string(l.Sprites.size()) + " sprites, and the game plays " +
                std::to_string(levelfile::kSprites.PlayedSlots));
  for (const SpriteSpec& s : l.Sprites) {
    SpriteBoxes& b = p.NewSprite;
    b.txtX = Typed(l, s.SpeedX, kMaxSpeedChars, "X:");
    b.txtY = Typed(l, s.SpeedY, kMaxSpeedChars, "Y:");
    b.txtLeftLimit = Typed(l, s.LimitLeft, kMaxLimitChars, "the left limit");
    b.txtRightLimit = Typed(l, s.LimitRight, kMaxLimitChars, "the right limit");
    b.txtTopLimit = Typed(l, s.LimitTop, kMaxLimitChars, "Top:");
    b.txtLimitBottem = Typed(l, s.LimitBottom, kMaxLimitChars, "Bottom:");
    b.txtHP = Typed(l, s.HP, kMaxHPChars, "HP:");
    b.chkShoot = s.ShowHide;
    b.txtShow = std::to_string(s.ShowHide ? s.Show : 0);
    b.txtHide = std::to_string(s.ShowHide ? s.Hide : 0);
    b.chkHidden = s.Hidden;
    m.ChooseKind(static_cast<int16_t>(s.Kind));
    PressBare(m, pictures, l, s.X, s.Y, "a sprite");
  }

  m.ChooseLayer(PaletteLayer::Background);
  for (const SceneSpec& g : l.Scenery) {
    p.chkFore = g.Front;
    m.ChooseKind(static_cast<int16_t>(g.Kind));
    PressBare(m, pictures, l, g.X, g.Y, "a background object");
  }

  // The editor saves into the file without emptying it: a fresh file gives
  // the editor's own layout from the first line to the last.
  const std::string path = folder + "/" + l.File;
  std::filesystem::remove(path);
  SaveAnswers answers(l.File);
  {
    const platform::ServiceScope services({.dialogs = &answers, .programFolder = folder});
    SaveLevel(m);
  }
  if (!answers.Said.empty()) Fail(l, "the save said: " + answers.Said);
  if (!platform::IsRegularFile(path)) Fail(l, "the save wrote nothing");
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: varnok-campaign OUTDIR\n"
      "Writes the campaign's ten level files into OUTDIR through the editor's own save,\n"
      "with the pictures of the program folder. Ends with 2 when it cannot.\n";
  if (const auto answered = platform::AnswerHelpOrRefuse(argc, argv, kUsage, {})) return *answered;
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  platform::InitProgramFolderFromExecutable(argv[0]);
  std::string failed;
  if (!LoadCatalogue(Pictures(), platform::ProgramFolder(), &failed, platform::DecodePicture)) {
    std::fprintf(stderr, "varnok-campaign: picture missing or damaged: %s\n", failed.c_str());
    return 2;
  }
  const std::string folder = argv[1];
  try {
    for (const LevelSpec& l : CampaignLevels()) {
      BuildAndSave(l, Pictures(), folder);
      std::printf("%s/%s: %s\n", folder.c_str(), l.File.c_str(), l.Name.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnok-campaign: %s\n", e.what());
    return 1;
  }
  return 0;
}
