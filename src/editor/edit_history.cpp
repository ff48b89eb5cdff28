/*
 * Records edits as pairs of level snapshots and moves the model between them. RecordEdit takes a
 * snapshot before and after running the edit and pushes the pair if they differ; Undo and Redo put
 * one side back through PutDoc. index_ counts the steps in effect, so steps from index_ on can be
 * redone, and clean_ is the index at which the level was saved. Unchanged texts are shared between
 * snapshots, and Push drops old steps to stay within the limits on steps and text bytes.
 */
#include "editor/edit_history.h"

#include <algorithm>

#include "editor/editor_model.h"

const std::string& SharedText::Get() const {
  static const std::string empty;
  return text_ ? *text_ : empty;
}

SharedText SharedText::Of(const std::string& text, const SharedText* like) {
  SharedText t;
  // Comparing the contents here lets later checks get by with comparing pointers. Empty text needs
  // no copy, as Get answers a null pointer with an empty string.
  if (like && like->Get() == text) t.text_ = like->text_;
  else if (!text.empty()) t.text_ = std::make_shared<const std::string>(text);
  return t;
}

LevelDoc TakeDoc(const EditorModel& m, const LevelDoc* like) {
  LevelDoc d;
  d.Enemy = m.Canvas.Enemy;
  d.bg = m.Canvas.bg;
  d.shpColor = m.Canvas.shpColor;
  d.Sprites = m.State.Sprites.items;
  d.BGKind = m.State.BGKind.items;
  d.BGFore = m.State.BGFore.items;
  d.BackColor = m.Canvas.BackColor;
  const PaletteModel& p = m.Palette;
  d.chkBGColor = p.chkBGColor;
  d.opLvlType = p.opLvlType;
  d.txtLvlName = SharedText::Of(p.txtLvlName, like ? &like->txtLvlName : nullptr);
  d.txtLvlDesc = SharedText::Of(p.txtLvlDesc, like ? &like->txtLvlDesc : nullptr);
  d.txtMidi = SharedText::Of(p.txtMidi, like ? &like->txtMidi : nullptr);
  d.txtCheat = SharedText::Of(p.txtCheat, like ? &like->txtCheat : nullptr);
  d.txtNextLVL = SharedText::Of(p.txtNextLVL, like ? &like->txtNextLVL : nullptr);
  d.WidthPx = m.Canvas.WidthPx;
  d.HeightPx = m.Canvas.HeightPx;
  return d;
}

void PutDoc(EditorModel& m, const LevelDoc& d, bool withSize) {
  m.Canvas.Enemy = d.Enemy;
  m.Canvas.bg = d.bg;
  m.Canvas.shpColor = d.shpColor;
  m.State.Sprites.items = d.Sprites;
  m.State.BGKind.items = d.BGKind;
  m.State.BGFore.items = d.BGFore;
  m.Canvas.BackColor = d.BackColor;
  PaletteModel& p = m.Palette;
  p.chkBGColor = d.chkBGColor;
  p.opLvlType = d.opLvlType;
  p.txtLvlName = d.txtLvlName.Get();
  p.txtLvlDesc = d.txtLvlDesc.Get();
  p.txtMidi = d.txtMidi.Get();
  p.txtCheat = d.txtCheat.Get();
  p.txtNextLVL = d.txtNextLVL.Get();
  if (withSize) {
    m.Canvas.WidthPx = d.WidthPx;
    m.Canvas.HeightPx = d.HeightPx;
  }
}

namespace {
// What the texts of one side take that the side it follows does not share.
size_t OwnBytes(const LevelDoc& d, const LevelDoc* after) {
  size_t n = 0;
  auto add = [&](const SharedText LevelDoc::*field) {
    // A text costs only where its copy first appears: a 1000-byte description left alone over ten
    // edits counts 1000 bytes once, in the first step's Before.
    if (!after || !(d.*field).SameCopy(after->*field)) n += (d.*field).Size();
  };
  for (auto f : {&LevelDoc::txtLvlName, &LevelDoc::txtLvlDesc, &LevelDoc::txtMidi, &LevelDoc::txtCheat,
                 &LevelDoc::txtNextLVL})
    add(f);
  return n;
}
}  // namespace

size_t EditHistory::CostOf(size_t i) const {
  const Step& s = steps_[i];
  return OwnBytes(s.Before, i > 0 ? &steps_[i - 1].After : nullptr) + OwnBytes(s.After, &s.Before);
}

void EditHistory::DropOldest() {
  textBytes_ -= steps_.front().TextBytes;
  steps_.erase(steps_.begin());
  --index_;
  // The saved point moves down with the indexes. If it was 0, the state before the dropped step,
  // it becomes -1, as no undo can reach it now.
  clean_ = clean_ > 0 ? clean_ - 1 : -1;
  // The new first step now owns what it shared with the one that went.
  if (!steps_.empty()) {
    textBytes_ -= steps_.front().TextBytes;
    steps_.front().TextBytes = CostOf(0);
    textBytes_ += steps_.front().TextBytes;
  }
}

void EditHistory::Push(Step step) {
  // A new edit after an undo discards the steps that could be redone. A saved point among them is
  // lost: with index_ 2 and clean_ 4, clean_ becomes -1, while a clean_ of 2 stays.
  if (index_ < steps_.size()) {
    for (size_t i = index_; i < steps_.size(); ++i) textBytes_ -= steps_[i].TextBytes;
    steps_.erase(steps_.begin() + static_cast<long>(index_), steps_.end());
    if (clean_ > static_cast<long>(index_)) clean_ = -1;
  }
  // A step that ends at the saved point must not be merged into, or its changed After would still
  // count as saved.
  const bool merge = !sealed_ && step.Merge != kMergeNone && index_ > 0 && steps_.back().Merge == step.Merge &&
                     clean_ != static_cast<long>(index_);
  sealed_ = false;
  if (merge) {
    // The first Before and the newest After remain, so one undo takes back the whole gesture.
    steps_.back().After = std::move(step.After);
    steps_.back().WithSize = steps_.back().WithSize || step.WithSize;
    textBytes_ -= steps_.back().TextBytes;
    steps_.back().TextBytes = CostOf(steps_.size() - 1);
    textBytes_ += steps_.back().TextBytes;
    return;
  }
  steps_.push_back(std::move(step));
  ++index_;
  steps_.back().TextBytes = CostOf(steps_.size() - 1);
  textBytes_ += steps_.back().TextBytes;
  // The newest step stays, whatever it takes.
  while (steps_.size() > kMaxSteps || (textBytes_ > kMaxTextBytes && steps_.size() > 1)) DropOldest();
}

bool EditHistory::Undo(EditorModel& m) {
  // Sealing keeps the next edit from merging into a step from before the undo, even with the same
  // merge id.
  sealed_ = true;
  if (!CanUndo()) return false;
  --index_;
  PutDoc(m, steps_[index_].Before, steps_[index_].WithSize);
  return true;
}

bool EditHistory::Redo(EditorModel& m) {
  sealed_ = true;
  if (!CanRedo()) return false;
  // Step i leads from index i to i + 1, so Redo applies it before counting up, while Undo counts
  // down first.
  PutDoc(m, steps_[index_].After, steps_[index_].WithSize);
  ++index_;
  return true;
}

void EditHistory::SetClean() {
  clean_ = static_cast<long>(index_);
  sealed_ = true;
}

void EditHistory::Clear() {
  steps_.clear();
  index_ = 0;
  textBytes_ = 0;
  clean_ = 0;
  sealed_ = true;
}

bool RecordEdit(EditorModel& m, const std::string& text, const std::function<void()>& edit, int merge,
                bool withSize) {
  // Texts the edit leaves as they were share the copies the history holds already.
  LevelDoc before = TakeDoc(m, m.History.Latest());
  edit();
  LevelDoc after = TakeDoc(m, &before);
  // Without withSize the step carries no change of size, so an edit that altered nothing else
  // compares equal and is not recorded.
  if (!withSize) {
    after.WidthPx = before.WidthPx;
    after.HeightPx = before.HeightPx;
  }
  if (after == before) return false;
  m.History.Push({text, std::move(before), std::move(after), merge, withSize});
  return true;
}
