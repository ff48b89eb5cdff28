#pragma once
// The difficulty meter's window: for each player profile, how many of five
// games it wins, how long a game lasts, the lowest hit points, the worst 2 s
// and what hurt most (a click on it selects that sprite). It measures the
// level as it stands, again after each edit once the edits pause.
#include <QWidget>
#include <memory>
#include <string>

#include "editor/difficulty_meter.h"

class EditorShell;
class QLabel;
class QProgressBar;
class QTableWidget;
class QTimer;

class frmMeter : public QWidget {
  Q_OBJECT

 public:
  explicit frmMeter(EditorShell& editor);
  ~frmMeter() override;

  // The level changed: the measurement under way is stale and stops; a new
  // one starts once the edits pause.
  void LevelChanged();
  // Measures the level as it stands now.
  void Measure();

  DifficultyMeter& Meter() { return *meter_; }
  QTableWidget* Table() const { return table_; }
  QProgressBar* Progress() const { return progress_; }

  // The pause after an edit before the level is measured again.
  static constexpr int kPauseMs = 400;

 protected:
  void showEvent(class QShowEvent*) override;
  void hideEvent(class QHideEvent*) override;

 private:
  void Poll();
  void ShowTable();

  EditorShell& editor_;
  std::unique_ptr<DifficultyMeter> meter_;
  QProgressBar* progress_;
  QTableWidget* table_;
  QLabel* state_;
  QTimer* pause_;
  QTimer* poll_;
  uint64_t shown_ = 0;  // the measurement the table shows
  std::string measured_;  // the level file text of the last measurement
};
