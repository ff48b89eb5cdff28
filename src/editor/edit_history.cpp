/*
 * Keeps undo and redo as whole copies of the level. RecordEdit takes a copy on each side of the
 * edit and pushes a step only when they differ; Undo and Redo write one of them back through
 * PutDoc. Steps below index_ are applied and can be undone, those from index_ on can be redone.
 */
#include "editor/edit_history.h"

#include <algorithm>

#include "editor/editor_model.h"

LevelDoc TakeDoc(const EditorModel& m) {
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
  d.txtLvlName = p.txtLvlName;
  d.txtLvlDesc = p.txtLvlDesc;
  d.txtMidi = p.txtMidi;
  d.txtCheat = p.txtCheat;
  d.txtNextLVL = p.txtNextLVL;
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
  p.txtLvlName = d.txtLvlName;
  p.txtLvlDesc = d.txtLvlDesc;
  p.txtMidi = d.txtMidi;
  p.txtCheat = d.txtCheat;
  p.txtNextLVL = d.txtNextLVL;
  if (withSize) {
    m.Canvas.WidthPx = d.WidthPx;
    m.Canvas.HeightPx = d.HeightPx;
  }
}

void EditHistory::Push(Step step) {
  // A new edit after an undo drops the steps that could be redone. If the saved point lies beyond
  // them it is lost: with index_ 3, a clean_ of 5 becomes -1 while a clean_ of 3 stays.
  if (index_ < steps_.size()) {
    steps_.erase(steps_.begin() + static_cast<long>(index_), steps_.end());
    if (clean_ > static_cast<long>(index_)) clean_ = -1;
  }
  // A step that ends at the saved point takes no merge: the level would change while IsClean()
  // still said true.
  const bool merge = !sealed_ && step.Merge != kMergeNone && index_ > 0 && steps_.back().Merge == step.Merge &&
                     clean_ != static_cast<long>(index_);
  sealed_ = false;
  if (merge) {
    // Before stays as it was, so one undo takes back the whole gesture.
    steps_.back().After = std::move(step.After);
    steps_.back().WithSize = steps_.back().WithSize || step.WithSize;
    return;
  }
  steps_.push_back(std::move(step));
  ++index_;
  if (steps_.size() > kMaxSteps) {
    steps_.erase(steps_.begin());
    --index_;
    // Dropping the oldest step moves each position down by one. A clean_ of 0 stood before that
    // step and is now out of reach.
    clean_ = clean_ > 0 ? clean_ - 1 : -1;
  }
}

bool EditHistory::Undo(EditorModel& m) {
  sealed_ = true;
  if (!CanUndo()) return false;
  --index_;
  PutDoc(m, steps_[index_].Before, steps_[index_].WithSize);
  return true;
}

bool EditHistory::Redo(EditorModel& m) {
  sealed_ = true;
  if (!CanRedo()) return false;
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
  clean_ = 0;
  sealed_ = true;
}

bool RecordEdit(EditorModel& m, const std::string& text, const std::function<void()>& edit, int merge,
                bool withSize) {
  LevelDoc before = TakeDoc(m);
  edit();
  LevelDoc after = TakeDoc(m);
  // PutDoc would not restore the size for such a step, so a change of size alone counts as no
  // edit.
  if (!withSize) {
    after.WidthPx = before.WidthPx;
    after.HeightPx = before.HeightPx;
  }
  if (after == before) return false;
  m.History.Push({text, std::move(before), std::move(after), merge, withSize});
  return true;
}
