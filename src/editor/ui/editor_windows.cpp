#include "editor/ui/editor_windows.h"

#include <QApplication>
#include <QScreen>
#include <QCoreApplication>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>

#include "editor/help_sheet.h"
#include "editor/level_files.h"
#include "editor/level_save.h"
#include "editor/view_choices.h"
#include "editor/ui/frmCheck.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmMeter.h"
#include "editor/ui/frmOptions.h"
#include "level/level_schema.h"
#include "level/modZozodLVL.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/navigation.h"
#include "platform/profile.h"
#include "platform/qt/native_window.h"
#include "platform/scratch.h"
#include "play/level_check.h"

namespace {
// Where the palette first stands on the screen; the canvas stands beside it.
constexpr int kPaletteLeft = 10;
constexpr int kPaletteTop = 28;
constexpr int kCanvasLeft = kPaletteLeft + 405 + 10;
// The open check list follows the edits once they pause this long.
constexpr int kRecheckAfterMs = 300;
}  // namespace

namespace {
// Closing the title screen ends the program: the editor's unsaved level is
// asked about first, and Cancel keeps the program running.
class AskBeforeTheProgramEnds final : public QObject {
 public:
  explicit AskBeforeTheProgramEnds(EditorWindows& editor) : QObject(&editor), editor_(editor) {}
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() != QEvent::Close) return false;
    auto* w = qobject_cast<QWidget*>(target);
    if (!w || std::string(w->metaObject()->className()) != "frmIntro") return false;
    if (editor_.MayDiscardLevel()) return false;
    e->ignore();
    return true;
  }

 private:
  EditorWindows& editor_;
};
}  // namespace

EditorWindows::EditorWindows(EditorModel& model, const Catalogue& pictures, TestPlayStage* stage)
    : model_(model), pictures_(pictures), images_(pictures), stage_(stage) {
  if (qApp) qApp->installEventFilter(new AskBeforeTheProgramEnds(*this));
}

bool EditorWindows::OpenFile(const std::string& path) {
  if (!model_.CanvasLoaded) model_.LoadCanvas();
  const bool opened = OpenLevelFile(model_, path);
  // Runs after a failed open too, so the windows match whatever the model then holds.
  ModelChanged();
  return opened;
}

// While a level is test-played, the level window's ways out (the title
// screen, the loading screen for the next level) lead back to the editor.
class EditorWindows::TestPlayNavigator final : public platform::Navigator {
 public:
  TestPlayNavigator(EditorWindows& editor, TestPlayStage& stage, std::unique_ptr<platform::ScratchFile> file,
                    GameSession before)
      : editor_(editor), stage_(stage), file_(std::move(file)), before_(std::move(before)) {}
  void ShowIntro() override { Back(); }
  void ShowLoad() override { Back(); }
  void ShowLevel() override { stage_.ShowLevelWindow(); }
  void ShowEditor() override { Back(); }
  void ShowPlayerOptions() override {}
  void ShowLevelSelect() override { Back(); }

  TestPlayStage& Stage() { return stage_; }
  const std::string& File() const { return file_->Path(); }
  // The game the player had going before the test play goes on as it was.
  void RestoreSession() const { Session() = before_; }

 private:
  // The level window calls this from its own handlers: the editor comes back
  // once they have returned.
  void Back() {
    QTimer::singleShot(0, &editor_, [e = &editor_] { e->EndTestPlay(); });
  }
  EditorWindows& editor_;
  TestPlayStage& stage_;
  std::unique_ptr<platform::ScratchFile> file_;  // goes with the test play
  GameSession before_;
};

EditorWindows::~EditorWindows() {
  delete check_.data();
  delete meter_.data();  // its runs stop first
  delete help_.data();
  if (testPlay_) {
    testPlay_->Stage().RouteLevelExits(nullptr);
    testPlay_->RestoreSession();
  }
  delete config_.data();
  delete canvas_.data();
  delete palette_.data();
}

frmEditor* EditorWindows::Canvas() const { return canvas_.data(); }
frmOptions* EditorWindows::Palette() const { return palette_.data(); }
frmConfig* EditorWindows::Config() const { return config_.data(); }
frmCheck* EditorWindows::CheckWindow() const { return check_.data(); }

void EditorWindows::ShowEditor() {
  ShowCanvas();
  ShowPalette();
  // Raised after the palette, so the canvas ends up in front with the keyboard.
  canvas_->raise();
  canvas_->activateWindow();
}

frmEditor& EditorWindows::CreateCanvas() {
  // The model may already hold an opened canvas when save or open reached it.
  if (!model_.CanvasLoaded) model_.LoadCanvas();
  canvas_ = new frmEditor(*this);
  canvas_->move(kCanvasLeft, kPaletteTop);
  canvas_->ShowModel();  // a zoomed canvas fits the room from where it stands
  return *canvas_;
}

void EditorWindows::ShowCanvas() {
  if (!canvas_) {
    CreateCanvas();
    ShowPalette();
  }
  canvas_->show();
  canvas_->raise();
}

frmOptions& EditorWindows::CreatePalette() {
  if (!model_.PaletteLoaded) model_.LoadPalette();
  palette_ = new frmOptions(*this);
  palette_->move(kPaletteLeft, kPaletteTop);
  return *palette_;
}

void EditorWindows::ShowPalette() {
  if (!palette_) CreatePalette();
  palette_->show();
  palette_->raise();
}

void EditorWindows::ShowConfig() {
  if (!config_) config_ = new frmConfig(*this);
  config_->show();
  config_->raise();
  config_->activateWindow();
  // Filled at each showing, because ModelChanged skips a hidden dialog and its boxes may be out of
  // date.
  config_->Fill();
}

void EditorWindows::RememberViewChoices() {
  rememberView_ = true;
  model_.View = ReadViewChoices(model_.View);
  keptView_ = model_.View;
  if (canvas_) canvas_->ShowModel();
  if (palette_) palette_->ShowChosen();
}

void EditorWindows::KeepViewChoices() {
  if (!rememberView_ || !ViewChoicesDiffer(model_.View, keptView_)) return;
  // Tried once for each change: a file that cannot be saved is said once and not tried again until the next.
  keptView_ = model_.View;
  WriteViewChoices(model_.View);
}

void EditorWindows::ModelChanged() {
  KeepViewChoices();
  if (canvas_) canvas_->ShowModel();
  else if (model_.CanvasLoaded) ShowCanvas();
  if (palette_) palette_->ShowModel();
  if (config_ && config_->isVisible()) config_->Fill();
  RecheckSoon();
  if (meter_) meter_->LevelChanged();
}

void EditorWindows::Edited() {
  KeepViewChoices();
  // An open properties dialog follows the sprite chosen on the canvas.
  const CanvasHit chosen = model_.Selected.First();
  if (config_ && config_->isVisible() && model_.Selected.Size() == 1 && chosen.Target == CanvasTarget::Sprite &&
      chosen.Slot != model_.State.ConfigSlot) {
    model_.State.ConfigSlot = static_cast<int16_t>(chosen.Slot);
    config_->Fill();
  }
  if (canvas_) canvas_->ShowModel();
  if (palette_) palette_->ShowChosen();
  RecheckSoon();
  if (meter_) meter_->LevelChanged();
}

void EditorWindows::ShowStatus(const std::string& text) {
  if (palette_) palette_->ShowStatus(QString::fromStdString(text));
}

void EditorWindows::Undo() {
  // The layer is switched before the history is asked, so this happens even when there is nothing
  // to undo.
  if (model_.State.EditLayer == kLayerStretch) model_.State.EditLayer = kLayerColour;
  if (!model_.History.Undo(model_)) return;
  // The old selection may not fit the restored level, so it is dropped before the windows redraw.
  model_.Selected = {};
  ModelChanged();
}

void EditorWindows::Redo() {
  if (model_.State.EditLayer == kLayerStretch) model_.State.EditLayer = kLayerColour;
  if (!model_.History.Redo(model_)) return;
  model_.Selected = {};
  ModelChanged();
}

bool EditorWindows::MayDiscardLevel() {
  const bool go = AskToSaveChanges(model_);
  // Updates the titles whatever the answer, since asking may have saved the level.
  Edited();
  return go;
}

void EditorWindows::FileSave() {
  SaveLevelAsked(model_);
  ModelChanged();
}

void EditorWindows::Zoom(int steps) {
  if (canvas_) canvas_->SetZoom(model_.View.Zoom + steps);
}

void EditorWindows::Command(CanvasCommand what) {
  if (canvas_) canvas_->Command(what);
}

void EditorWindows::FileNew() {
  NewLevelAsked(model_);
  ModelChanged();
}

void EditorWindows::FileSaveAs() {
  SaveLevelAsAsked(model_);
  ModelChanged();
}

void EditorWindows::FileOpen() {
  OpenLevelAsked(model_);
  ModelChanged();
}

namespace {
// The level as it stands, in a scratch file of its own that nothing the
// designer keeps can stand in for; extra writes go on top of the level's.
std::unique_ptr<platform::ScratchFile> LevelScratch(EditorModel& m, const char* name,
                                                     const std::vector<std::array<const char*, 3>>& extra = {}) {
  platform::ProfileFile level;
  WriteLevelInto(m, level);
  for (const auto& [section, key, value] : extra) level.Write(section, key, value);
  return std::make_unique<platform::ScratchFile>(name, level.Text());
}
}  // namespace

void EditorWindows::Check() { ShowCheck(true); }

frmMeter* EditorWindows::MeterWindow() const { return meter_.data(); }
QWidget* EditorWindows::HelpWindow() const { return help_.data(); }

void EditorWindows::ShowHelp() {
  if (!help_) {
    help_ = new QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    help_->setObjectName("frmHelp");
    help_->setWindowTitle("Editor Help: Mouse and Keys");
    auto* layout = new QVBoxLayout(help_);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QTextBrowser(help_);
    text->setObjectName("txtHelp");
    text->setHtml(QString::fromStdString(EditorHelpHtml()));
    layout->addWidget(text);
    help_->resize(620, 640);
  }
  help_->show();
  help_->raise();
}

void EditorWindows::ShowMeter() {
  if (!meter_) {
    meter_ = new frmMeter(*this);
    if (canvas_) {
      // Below the canvas, or below the palette when a zoomed canvas leaves no
      // room there: never off the screen.
      QPoint at(canvas_->x(), canvas_->y() + canvas_->frameGeometry().height() + 8);
      const QRect room = canvas_->screen()->availableGeometry();
      const QSize size = meter_->sizeHint().expandedTo(meter_->size()) + QSize(8, 32);  // and its frame
      if (at.y() + size.height() > room.bottom() && palette_)
        at = QPoint(palette_->x(), palette_->y() + palette_->frameGeometry().height() + 8);
      at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
      at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
      meter_->move(at);
    }
  }
  meter_->show();
  meter_->raise();
}

void EditorWindows::RecheckSoon() {
  if (!check_ || !check_->isVisible()) return;
  if (!recheck_) {
    recheck_ = new QTimer(this);
    recheck_->setSingleShot(true);
    connect(recheck_, &QTimer::timeout, this, [this] {
      if (check_ && check_->isVisible()) ShowCheck(false);
    });
  }
  recheck_->start(kRecheckAfterMs);
}

void EditorWindows::ShowCheck(bool bringUp) {
  std::vector<std::string> findings;
  {
    const auto file = LevelScratch(model_, "check.ini");
    if (file->Made()) findings = CheckLevel(file->Path(), EditedLevelFolder(model_), pictures_);
    else findings.push_back("GEN: the level could not be written for the check: " + file->Error());
  }
  if (!check_) {
    check_ = new frmCheck(*this);
    check_->setAttribute(Qt::WA_DeleteOnClose);
  }
  check_->ShowFindings(findings);
  if (!bringUp) return;
  check_->show();
  check_->raise();
}

void EditorWindows::TestPlay() {
  if (testPlay_) return;
  if (!stage_) {
    platform::MsgBox("There is no level window to play in: start the editor from the game.");
    return;
  }
  // The level as it stands goes to a file of its own; the level's own file is
  // never touched. Winning leads to the loading screen rather than the
  // campaign's closing words.
  auto file = LevelScratch(model_, "test-play.ini",
                           {{levelfile::gen::kSection.data(), levelfile::gen::Next.Name.data(), "test play"}});
  if (!file->Made()) {
    platform::MsgBox("The level could not be written for the test play: " + file->Error() +
                         ". The level in the editor is as it was.",
                     "", platform::MsgIcon::Error);
    return;
  }
  const std::string path = file->Path();
  testPlay_ = std::make_unique<TestPlayNavigator>(*this, *stage_, std::move(file), Session());
  stage_->RouteLevelExits(testPlay_.get());
  // A test play is no step of a campaign, whatever the player had going.
  Session().Choose(path);
  Session().LevelPath = path;
  // Its music is found as the game finds the saved level's: beside it first.
  Session().NamesBeside = EditedLevelFolder(model_);
  Session().InCampaign = false;
  for (QWidget* w : {static_cast<QWidget*>(canvas_.data()), static_cast<QWidget*>(palette_.data()),
                     static_cast<QWidget*>(config_.data()), static_cast<QWidget*>(check_.data()), static_cast<QWidget*>(meter_.data())})
    if (w && w->isVisible()) {
      hiddenForPlay_.push_back(w);
      w->hide();
    }
  stage_->ShowLevelWindow();
  // However the level's window goes, the editor comes back.
  playWindow_ = stage_->TestPlayWindow();
  if (playWindow_) {
    playWindow_->installEventFilter(this);
    if (QWindow* native = playWindow_->windowHandle()) native->installEventFilter(this);
    playWindowGone_ = connect(playWindow_, &QObject::destroyed, this, [this] { TestPlayWindowGone(false); });
  }
}

bool EditorWindows::eventFilter(QObject* watched, QEvent* e) {
  if (!testPlay_ || !playWindow_) return false;
  // The window system's window may be made only once the level knows its size.
  if (watched == playWindow_ && (e->type() == QEvent::Show || e->type() == QEvent::WinIdChange))
    if (QWindow* native = playWindow_->windowHandle()) native->installEventFilter(this);
  if (watched == playWindow_ && e->type() == QEvent::Hide && !playWindow_->isMinimized()) {
    QTimer::singleShot(0, this, [this] { TestPlayWindowGone(false); });
  } else if (watched == playWindow_->windowHandle() && e->type() == QEvent::Expose &&
             !playWindow_->windowHandle()->isExposed()) {
    // Unmapped: minimised, another desktop, or its window destroyed by
    // another program, which Qt does not notice. Only the last is asked.
    QTimer::singleShot(0, this, [this] {
      if (playWindow_ && platform::NativeWindowDestroyed(playWindow_->windowHandle())) TestPlayWindowGone(true);
    });
  }
  return false;
}

void EditorWindows::TestPlayWindowGone(bool nativeWindowDestroyed) {
  if (!testPlay_) return;
  QPointer<QWidget> window = playWindow_;
  // The level ends as when its window is closed; its way out leads back here.
  if (stage_) stage_->EndLevel();
  if (window && nativeWindowDestroyed) {
    // Qt still holds the dead window: it is let go, so that the next showing makes a new one.
    window->hide();
    if (QWindow* native = window->windowHandle()) native->destroy();
  }
  EndTestPlay();
}

void EditorWindows::EndTestPlay() {
  if (!testPlay_) return;
  if (playWindow_) {
    playWindow_->removeEventFilter(this);
    if (QWindow* native = playWindow_->windowHandle()) native->removeEventFilter(this);
  }
  disconnect(playWindowGone_);
  playWindow_ = nullptr;
  testPlay_->Stage().RouteLevelExits(nullptr);
  testPlay_->RestoreSession();
  testPlay_.reset();  // and its scratch file with it
  for (QWidget* w : hiddenForPlay_)
    if (w) w->show();
  hiddenForPlay_.clear();
  if (canvas_) {
    canvas_->raise();
    canvas_->activateWindow();
  }
}
