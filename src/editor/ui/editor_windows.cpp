#include "editor/ui/editor_windows.h"

#include <QCoreApplication>

#include "editor/level_files.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"

namespace {
// Where the palette first stands on the screen; the canvas stands beside it.
constexpr int kPaletteLeft = 10;
constexpr int kPaletteTop = 28;
constexpr int kCanvasLeft = kPaletteLeft + 405 + 10;
}  // namespace

EditorWindows::EditorWindows(EditorModel& model, const Catalogue& pictures)
    : model_(model), pictures_(pictures), images_(pictures) {}

EditorWindows::~EditorWindows() {
  delete config_.data();
  delete canvas_.data();
  delete palette_.data();
}

frmEditor* EditorWindows::Canvas() const { return canvas_.data(); }
frmOptions* EditorWindows::Palette() const { return palette_.data(); }
frmConfig* EditorWindows::Config() const { return config_.data(); }

void EditorWindows::ShowEditor() {
  ShowCanvas();
  ShowPalette();
  canvas_->raise();
  canvas_->activateWindow();
}

frmEditor& EditorWindows::CreateCanvas() {
  // The model may already hold an opened canvas when save or open reached it.
  if (!model_.CanvasLoaded) model_.LoadCanvas();
  canvas_ = new frmEditor(*this);
  canvas_->move(kCanvasLeft, kPaletteTop);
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
  config_->Fill();
}

void EditorWindows::ModelChanged() {
  if (canvas_) canvas_->ShowModel();
  else if (model_.CanvasLoaded) ShowCanvas();
  if (palette_) palette_->ShowModel();
  if (config_ && config_->isVisible()) config_->Fill();
}

void EditorWindows::Edited() {
  if (canvas_) canvas_->ShowModel();
  if (palette_) palette_->ShowChosen();
}

void EditorWindows::ShowStatus(const std::string& text) {
  if (palette_) palette_->ShowStatus(QString::fromStdString(text));
}

void EditorWindows::Undo() {
  if (model_.State.EditLayer == kLayerStretch) model_.State.EditLayer = kLayerColour;
  if (!model_.History.Undo(model_)) return;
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
  Edited();
  return go;
}

void ShowEditorWindows(const Catalogue& pictures) {
  static EditorModel model;
  static EditorWindows* windows = nullptr;
  if (!windows) {
    windows = new EditorWindows(model, pictures);
    // The windows go before the application does.
    qAddPostRoutine([] {
      delete windows;
      windows = nullptr;
    });
  }
  windows->ShowEditor();
}
