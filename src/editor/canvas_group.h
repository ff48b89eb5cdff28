#pragma once
// Edits of every chosen object at once: moving, removing, copying, pasting
// and duplicating, each object keeping every value it has.
#include <cstdint>
#include <vector>

#include "editor/canvas_model.h"
#include "editor/editor_state.h"

struct EditorModel;

// Where a chosen object stood when a drag began.
struct PlacedAt {
  CanvasHit What;
  int32_t Left = 0, Top = 0;
};
std::vector<PlacedAt> SelectionPlaces(const EditorModel& m);
// Every object of from dx, dy away from where it stood.
void MoveGroupBy(EditorModel& m, const std::vector<PlacedAt>& from, int32_t dx, int32_t dy);
// Frees the slot of every chosen object; nothing is chosen afterwards.
void RemoveSelection(EditorModel& m);

// One copied object with all it holds.
struct CopiedObject {
  CanvasTarget Target = CanvasTarget::Bare;
  int Slot = 0;  // where it was copied from: pasted objects keep their order
  int32_t Left = 0, Top = 0;
  SpriteSlot Sprite;
  int16_t BGKind = 0;
  VBool BGFore = kFalse;
  ColourArea Area;
};

struct CanvasClipboard {
  std::vector<CopiedObject> Objects;
  bool Empty() const { return Objects.empty(); }
};

// The chosen objects onto the model's clipboard; false when nothing is chosen.
bool CopySelection(EditorModel& m);
// The clipboard onto the canvas with the top-left corner of what it holds at
// (x, y), each object in the lowest free slot of its layer; what was pasted
// becomes the selection. Returns how many objects found no free slot.
int PasteAt(EditorModel& m, int32_t x, int32_t y);
// The chosen objects again, offset by (offset, offset), chosen in their stead.
// The clipboard is left as it was. Returns how many found no free slot.
int DuplicateSelection(EditorModel& m, int32_t offset);

inline constexpr int32_t kDuplicateOffset = 10;
