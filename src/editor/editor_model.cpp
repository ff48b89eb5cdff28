/*
 * Creates and resets the canvas and palette parts of the model and applies palette choices to
 * them. TheCanvas and ThePalette create a closed part on first use, so callers need not check for
 * it. Loading the canvas also loads a missing palette, but not the reverse.
 */
#include "editor/editor_model.h"

#include "level/catalogue.h"

void EditorModel::LoadCanvas() {
  Canvas = CanvasModel{};
  // BGFore lives in State, which a new CanvasModel does not touch, so it is reset by hand.
  for (int i = 1; i <= kBGArraySlots; ++i) State.BGFore(static_cast<size_t>(i)) = kFalse;
  Canvas.CurrentSlot = kNoSlot;
  CanvasLoaded = true;
  if (!PaletteLoaded) LoadPalette();
}

void EditorModel::UnloadCanvas() {
  Canvas = CanvasModel{};
  CanvasLoaded = false;
}

void EditorModel::LoadPalette() {
  Palette = PaletteModel{};
  State.EditLayer = kLayerSprite;
  PaletteLoaded = true;
}

void EditorModel::UnloadPalette() {
  Palette = PaletteModel{};
  PaletteLoaded = false;
}

CanvasModel& EditorModel::TheCanvas() {
  if (!CanvasLoaded) LoadCanvas();
  return Canvas;
}

PaletteModel& EditorModel::ThePalette() {
  if (!PaletteLoaded) LoadPalette();
  return Palette;
}

void EditorModel::ChooseLayer(PaletteLayer layer) {
  ThePalette().Layer = layer;
  switch (layer) {
    case PaletteLayer::Sprite: State.EditLayer = kLayerSprite; break;
    case PaletteLayer::Background: State.EditLayer = kLayerBG; break;
    case PaletteLayer::Colors:
    case PaletteLayer::LevelOptions: State.EditLayer = kLayerColour; break;
  }
}

void EditorModel::ChooseKind(int16_t index) { State.SelectedKind = index; }

void EditorModel::ChooseLevelColour(int index) {
  auto colour = Catalogue::LevelColourAt(index);
  // An index without a catalogue colour changes neither the option nor the canvas.
  if (!colour) return;
  ThePalette().chkBGColor = index;
  TheCanvas().BackColor = colour->Value;
}

void EditorModel::ForgetHistory() {
  History.Clear();
  Selected = {};
  JustSaved = false;
}
