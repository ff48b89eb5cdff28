#pragma once
// The whole editor in one place: the program-wide state, what lies on the
// canvas and what the palette holds, with the life of the two windows.
// The windows only show and change this; save and open read and write it.
#include <cstdint>
#include <string>

#include "editor/canvas_group.h"
#include "editor/canvas_model.h"
#include "editor/canvas_selection.h"
#include "editor/canvas_view.h"
#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/palette_model.h"
#include "level/catalogue.h"

struct EditorModel {
  EditorState State;
  CanvasModel Canvas;
  PaletteModel Palette;
  // Whether the canvas and the palette exist. The palette can exist unseen:
  // reaching one of its values while it is closed creates it without showing it.
  bool CanvasLoaded = false;
  bool PaletteLoaded = false;

  // The level's history of edits; its clean point is the last save or open.
  EditHistory History;
  // The placed objects chosen on the canvas.
  CanvasSelection Selected;
  // What Copy took; it outlives the level, so it pastes into the next one.
  CanvasClipboard Clipboard;
  // The file the level was last opened from or saved to (a bare name), and
  // whether the last thing done was a save.
  std::string FileName;
  bool JustSaved = false;
  // The canvas draws limit boxes, walk directions and layer marks.
  bool ShowGuides = false;
  // Zoom and grid.
  CanvasView View;

  bool Unsaved() const { return !History.IsClean(); }
  // A fresh start: nothing selected, no history, nothing unsaved.
  void ForgetHistory();

  // The canvas opens: every slot free, no background object in front, the
  // palette created when it is not. Sprite values of earlier slots stay.
  void LoadCanvas();
  // Closing the canvas throws its images and areas away, not the arrays.
  void UnloadCanvas();
  // A new palette: every box at its start value, the sprite layer chosen.
  void LoadPalette();
  void UnloadPalette();

  // The canvas and the palette, created first when they are closed.
  CanvasModel& TheCanvas();
  PaletteModel& ThePalette();

  // Palette clicks.
  void ChooseLayer(PaletteLayer layer);
  void ChooseKind(int16_t index);       // a thumbnail or a swatch
  void ChooseLevelColour(int index);    // the canvas takes the option's colour
};

// The index sets a press can place from.
inline bool HasSpriteThumbIndex(int kind) { return kind >= 0 && kind < kSpriteThumbs; }
inline bool HasBGThumbIndex(int kind) { return kind >= 0 && kind < kBGThumbs; }
inline bool HasSwatchIndex(int index) { return index >= 0 && index < kSwatches; }
