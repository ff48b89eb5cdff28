#pragma once
// The campaign's level select: the levels of the chain in order, each level
// reached with its name, best medal and best time, the rest locked. Any level
// reached can be played again; Back (or Escape) returns to the title.
#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "level/results.h"
#include "platform/navigation.h"

class QLabel;

// One row of the list, as the progress file and the chain give it.
struct LevelSelectRow {
  std::string File;  // the level's file name, e.g. "level3.ini"
  std::string Name;  // its NAME (Windows-1252), the file name when it has none
  bool Reached = false;
  Medal Best = Medal::None;
  int64_t BestSeconds = -1;  // -1: never won
};

// The campaign's rows: level 1 is always reached, and every level up to the
// furthest one reached or won.
std::vector<LevelSelectRow> CampaignRows();

class frmLevelSelect : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 511;
  static constexpr int kHeight = 317;
  // Rows on a page; a longer chain opens on the page that holds the furthest
  // level reached, and Earlier/Later (or Page Up/Down, or Up/Down past the
  // page's edge) turn the pages.
  static constexpr int kMostRows = 10;

  explicit frmLevelSelect(platform::Navigator& nav, QWidget* parent = nullptr);

  // Reads the chain and the progress file again and shows the list, the
  // furthest level reached chosen.
  void ShowForCampaign();

  // The rows shown now, and their buttons (a locked row's is disabled).
  QPushButton* RowButton(size_t i) const { return i < buttons_.size() ? buttons_[i] : nullptr; }

  // The level on the first row shown.
  size_t FirstShown() const { return first_; }

  // Plays level i of the chain (a locked one does nothing).
  void Play(size_t i);
  void Back();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ShowPage(size_t first);
  // Shows the page before (-1) or after (+1), if there is one.
  void TurnPage(int step);
  // Puts the focus on the page's last level reached (Earlier on a page of locked levels).
  void FocusPageChoice();

  platform::Navigator& nav_;
  std::vector<LevelSelectRow> rows_;
  size_t first_ = 0;  // the first row on the page shown
  std::vector<QPushButton*> buttons_;
  std::vector<QLabel*> medals_, times_;
  QPushButton* cmdBack_ = nullptr;
  QPushButton* cmdEarlier_ = nullptr;
  QPushButton* cmdLater_ = nullptr;
};
