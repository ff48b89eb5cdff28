#pragma once
// What an editor window may ask of the editor around it: the model, the
// pictures, showing one of the other windows, and telling every window that
// the model changed. The canvas, the palette and the dialog know only this,
// never one another.
#include <string>

#include "editor/editor_model.h"
#include "level/catalogue.h"

struct EditorImages;

// The canvas's edits of the chosen objects, from its keys or the palette's menu.
enum class CanvasCommand { Copy, Cut, Paste, Duplicate, SelectAll, Delete };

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
  // One window changed the level: the others show what follows from it
  // (titles, outlines, the chosen thumbnail) without refilling their boxes.
  virtual void Edited() = 0;
  // A line for the palette's status bar.
  virtual void ShowStatus(const std::string& text) = 0;
  // Undo and redo of the level's history, shown at once in every window.
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  // Asks to save unsaved changes before the level goes; true to go on.
  virtual bool MayDiscardLevel() = 0;
  // Plays the level as it stands in the level window; the editor comes back
  // as it was when the level is won, lost or closed.
  virtual void TestPlay() = 0;
  // Runs the level check on the level as it stands and lists what it finds.
  virtual void Check() = 0;
  // Shows the difficulty meter, which measures the level as it stands.
  virtual void ShowMeter() = 0;
  // The sheet of mouse and keys.
  virtual void ShowHelp() = 0;
  // File > Save and File > Open, from whichever window has the keyboard.
  virtual void FileSave() = 0;
  virtual void FileOpen() = 0;
  virtual void FileNew() = 0;
  virtual void FileSaveAs() = 0;
  virtual void Command(CanvasCommand what) = 0;
  // The canvas one zoom step in (+1) or out (-1).
  virtual void Zoom(int steps) = 0;

 protected:
  ~EditorShell() = default;
};
