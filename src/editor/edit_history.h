#pragma once
// The level's edit history: one step per edit, each able to undo and redo
// itself, and the point at which the level was last saved. A step keeps the
// level as it stood before and after the edit; steps of one gesture (a drag,
// typing into one box) merge into one.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/canvas_model.h"
#include "editor/editor_state.h"

struct EditorModel;

// A text of the level as a step keeps it: the steps and sides that hold the
// same text share one copy, so a long description costs its size once, not
// twice for every edit of something else.
class SharedText {
 public:
  SharedText() = default;
  const std::string& Get() const;
  size_t Size() const { return text_ ? text_->size() : 0; }
  bool SameCopy(const SharedText& o) const { return text_ == o.text_; }
  bool operator==(const SharedText& o) const { return text_ == o.text_ || Get() == o.Get(); }
  // The text, sharing like's copy when like holds the same.
  static SharedText Of(const std::string& text, const SharedText* like);

 private:
  std::shared_ptr<const std::string> text_;
};

// Everything of the level an edit can change: what a save writes.
struct LevelDoc {
  std::array<CanvasImage, kSpriteSlots + 1> Enemy{};
  std::array<CanvasImage, kBGArraySlots + 1> bg{};
  std::array<ColourArea, kColourSlots + 1> shpColor{};
  std::array<SpriteSlot, kSpriteSlots> Sprites{};
  std::array<int16_t, kBGArraySlots> BGKind{};
  std::array<VBool, kBGArraySlots> BGFore{};
  uint32_t BackColor = 0;
  int chkBGColor = 0;
  int opLvlType = 0;
  SharedText txtLvlName, txtLvlDesc, txtMidi, txtCheat, txtNextLVL;
  int32_t WidthPx = 0, HeightPx = 0;  // restored only by steps that change the size
  bool operator==(const LevelDoc&) const = default;
};

// The level as it stands; its texts share the copies of like where they are the same.
LevelDoc TakeDoc(const EditorModel& m, const LevelDoc* like = nullptr);
void PutDoc(EditorModel& m, const LevelDoc& doc, bool withSize);

class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 200;
  // The most the steps' own copies of the level's texts may take together;
  // the oldest steps go first when more would be needed.
  static constexpr size_t kMaxTextBytes = 32u << 20;

  struct Step {
    std::string Text;
    LevelDoc Before, After;
    int Merge = 0;  // steps with the same non-zero id merge while the gesture lasts
    bool WithSize = false;
    size_t TextBytes = 0;  // what its texts take that the step before it does not share
  };

  void Push(Step step);
  // The next step starts a new one even with the same merge id.
  void Seal() { sealed_ = true; }
  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ < steps_.size(); }
  std::string UndoText() const { return CanUndo() ? steps_[index_ - 1].Text : std::string(); }
  std::string RedoText() const { return CanRedo() ? steps_[index_].Text : std::string(); }
  bool Undo(EditorModel& m);
  bool Redo(EditorModel& m);
  size_t Count() const { return steps_.size(); }
  size_t Index() const { return index_; }
  // The level as the step last made or redone left it, or nullptr.
  const LevelDoc* Latest() const { return index_ > 0 ? &steps_[index_ - 1].After : nullptr; }
  // What the steps' own copies of the texts take.
  size_t TextBytes() const { return textBytes_; }

  // The level as saved: no unsaved changes while the history stands here.
  bool IsClean() const { return clean_ == static_cast<long>(index_); }
  void SetClean();
  // A new level: no steps, nothing unsaved.
  void Clear();

 private:
  size_t CostOf(size_t i) const;
  void DropOldest();

  std::vector<Step> steps_;
  size_t index_ = 0;
  size_t textBytes_ = 0;
  long clean_ = 0;  // -1: the saved level can no longer be reached
  bool sealed_ = true;
};

// Merge ids of the gestures that merge.
enum EditMerge : int {
  kMergeNone = 0,
  kMergeMove = 1,
  kMergeStretch = 2,
  kMergeResize = 3,
  kMergeText = 100,  // + the box's own number
};

// Runs an edit and records it as one step when it changed the level.
// True when it did.
bool RecordEdit(EditorModel& m, const std::string& text, const std::function<void()>& edit, int merge = kMergeNone,
                bool withSize = false);
