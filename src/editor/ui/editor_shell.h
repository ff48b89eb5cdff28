#pragma once
// What an editor window may ask of the editor around it: the model, the
// pictures, showing one of the other windows, and telling every window that
// the model changed. The canvas, the palette and the dialog know only this,
// never one another.
#include "editor/editor_model.h"
#include "level/catalogue.h"

struct EditorImages;

class EditorShell {
 public:
  virtual EditorModel& Model() = 0;
  virtual const Catalogue& Pictures() const = 0;
  virtual const EditorImages& Images() const = 0;

  virtual void ShowCanvas() = 0;
  virtual void ShowPalette() = 0;
  // The properties dialog for the sprite slot in ConfigSlot.
  virtual void ShowConfig() = 0;
  // Every open window shows the model again.
  virtual void ModelChanged() = 0;

 protected:
  ~EditorShell() = default;
};
