/*
 * Lists the campaign's levels a page at a time with their medals and best times, and starts the
 * one picked. CampaignRows works out the rows and how far the player has come; ShowForCampaign
 * reads them afresh at each opening and ShowPage writes them into a fixed set of widgets. first_
 * is the index in rows_ of the page's top row, and clicks, keys and page turns all count from it.
 * Play puts the choice in the session before nav_ opens the loading screen.
 */
#include "frontend/frmLevelSelect.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "frontend/form_parts.h"
#include "frontend/form_zoom.h"
#include "level/level_schema.h"
#include "level/modZozodLVL.h"
#include "level/progress.h"
#include "level/session.h"
#include "platform/files.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

using frontend::MakeLabel;

namespace {

// Row i starts at 46 + 24 * i, so row 2 is at 94; the 21-pixel buttons leave 3 pixels between
// rows.
constexpr int kRowTop = 46, kRowHeight = 24;

}  // namespace

// A level counts as reached when it, or one after it in the chain, has a personal best or is the
// furthest level on record. With bests at indexes 0 and 3 and the furthest at 1, rows 0 to 3 are
// open, though 1 and 2 have no best.
std::vector<LevelSelectRow> CampaignRows() {
  const std::vector<std::string> chain = CampaignChain();
  const std::string furthest = FurthestCampaignLevel();
  // Starting at 0 leaves the first level open to a player with no results. A furthest level that
  // is not in the chain matches nothing and changes nothing.
  size_t reached = 0;  // the index of the furthest level reached
  std::vector<LevelSelectRow> rows;
  for (size_t i = 0; i < chain.size(); ++i) {
    LevelSelectRow r;
    r.File = chain[i];
    r.Name = ReadINI(std::string(levelfile::gen::kSection), levelfile::gen::Name,
                     platform::ResolvePath(platform::ProgramPath(chain[i])));
    // A level file that yields no name is listed under its file name.
    if (r.Name.empty()) r.Name = chain[i];
    if (const std::optional<PersonalBest> b = BestOf(chain[i])) {
      r.Best = b->BestMedal;
      r.BestSeconds = b->Seconds;
      reached = std::max(reached, i);
    }
    if (chain[i] == furthest) reached = std::max(reached, i);
    rows.push_back(std::move(r));
  }
  // This needs its own loop, as a later level can still raise reached while the rows are being
  // built.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].Reached = i <= reached;
  return rows;
}

frmLevelSelect::frmLevelSelect(platform::Navigator& nav, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      nav_(nav) {
  setObjectName("frmLevelSelect");
  setWindowTitle("Varnok: Campaign");
  setFixedSize(kWidth, kHeight);
  frontend::SetBackground(this, QColor(0x00, 0x80, 0x00));
  setFocusPolicy(Qt::StrongFocus);
  new frontend::FormZoom(this, QSize(kWidth, kHeight), true);

  MakeLabel(this, "lblHeading", {0, 6, kWidth, 34}, "Campaign", platform::WindowsFont("Arial Black", 18, true),
            QColor(0xFF, 0xFF, 0xFF), std::nullopt, Qt::AlignHCenter | Qt::AlignVCenter);
  const QFont row = platform::WindowsFont("Arial", 10, true);
  for (int i = 0; i < kMostRows; ++i) {
    const int y = kRowTop + i * kRowHeight;
    auto* b = new QPushButton(this);
    b->setObjectName(QString("cmdLevel(%1)").arg(i));
    b->setGeometry(40, y, 290, 21);
    b->setFont(row);
    b->setStyleSheet("text-align: left; padding-left: 6px;");
    // first_ is read at the click, not when the button is made, so one button serves every page:
    // with first_ at kMostRows, button 2 plays rows_[kMostRows + 2].
    connect(b, &QPushButton::clicked, this, [this, i] { Play(first_ + static_cast<size_t>(i)); });
    buttons_.push_back(b);
    medals_.push_back(MakeLabel(this, QString("lblMedal(%1)").arg(i).toUtf8().constData(), {340, y, 70, 21}, "", row,
                                Qt::black, QColor(0xC0, 0xC0, 0xC0), Qt::AlignHCenter | Qt::AlignVCenter));
    times_.push_back(MakeLabel(this, QString("lblBest(%1)").arg(i).toUtf8().constData(), {416, y, 60, 21}, "", row,
                               Qt::white, std::nullopt, Qt::AlignRight | Qt::AlignVCenter));
  }
  cmdBack_ = new QPushButton("&Back", this);
  cmdBack_->setObjectName("cmdBack");
  cmdBack_->setGeometry(219, kRowTop + kMostRows * kRowHeight + 4, 73, 21);
  connect(cmdBack_, &QPushButton::clicked, this, &frmLevelSelect::Back);
  cmdEarlier_ = new QPushButton("&Earlier", this);
  cmdEarlier_->setObjectName("cmdEarlier");
  cmdEarlier_->setGeometry(40, kRowTop + kMostRows * kRowHeight + 4, 73, 21);
  connect(cmdEarlier_, &QPushButton::clicked, this, [this] { TurnPage(-1); });
  cmdLater_ = new QPushButton("&Later", this);
  cmdLater_->setObjectName("cmdLater");
  cmdLater_->setGeometry(403, kRowTop + kMostRows * kRowHeight + 4, 73, 21);
  connect(cmdLater_, &QPushButton::clicked, this, [this] { TurnPage(1); });
}

void frmLevelSelect::ShowForCampaign() {
  rows_ = CampaignRows();
  // The furthest level reached is the one chosen, on its page.
  size_t chosen = 0;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].Reached) chosen = i;
  // Whole-number division rounds down to the page's first row: if a page held 10 rows, index 13
  // would open the page at 10.
  ShowPage(chosen / kMostRows * kMostRows);
  show();
  raise();
  activateWindow();
  FocusPageChoice();
}

// Reached rows come first in the list without gaps, so the loop ends on the last open row of the
// page. If there is none, chosen stays at first_, whose button is disabled.
void frmLevelSelect::FocusPageChoice() {
  // The page's last level reached, as when the list opens.
  size_t chosen = first_;
  for (size_t i = first_; i < rows_.size() && i < first_ + kMostRows; ++i)
    if (rows_[i].Reached) chosen = i;
  // A page of locked levels only (never the first) leaves it on Earlier, the way back.
  if (QPushButton* b = RowButton(chosen - first_); b && b->isEnabled()) b->setFocus();
  else cmdEarlier_->setFocus();
}

// first must be a multiple of kMostRows, since the paging and the arrow keys step by whole pages.
// On a short last page the spare widgets are hidden and keep their old text.
void frmLevelSelect::ShowPage(size_t first) {
  first_ = first;
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const size_t at = first_ + i;
    const bool used = at < rows_.size();
    buttons_[i]->setVisible(used);
    medals_[i]->setVisible(used);
    times_[i]->setVisible(used);
    if (!used) continue;
    const LevelSelectRow& r = rows_[at];
    buttons_[i]->setEnabled(r.Reached);
    // The name goes in last, so a percent sign in it is not taken for a place to fill. Numbers
    // shown start at 1, so index 0 reads "1."
    buttons_[i]->setText(r.Reached ? QString("%1. %2").arg(at + 1).arg(platform::FromCp1252(r.Name))
                                   : QString("%1. Locked").arg(at + 1));
    const QString medal = frontend::MedalTitle(r.Best);
    medals_[i]->setText(r.Reached ? (medal.isEmpty() ? QString("-") : medal) : QString());
    // A locked row's medal box takes the window's own green and so disappears into it.
    frontend::SetBackground(medals_[i], r.Reached ? frontend::MedalColour(r.Best) : QColor(0x00, 0x80, 0x00));
    // A negative value means no time to show; 0 is shown as a time.
    times_[i]->setText(r.BestSeconds >= 0 ? QString("%1 s").arg(r.BestSeconds) : QString());
  }
  // The page buttons only for a chain longer than a page.
  const bool paged = rows_.size() > static_cast<size_t>(kMostRows);
  cmdEarlier_->setVisible(paged);
  cmdLater_->setVisible(paged);
  cmdEarlier_->setEnabled(first_ > 0);
  // With exactly two full pages, the second gives 2 * kMostRows < 2 * kMostRows, which is false,
  // so Later is off.
  cmdLater_->setEnabled(first_ + kMostRows < rows_.size());
}

void frmLevelSelect::TurnPage(int step) {
  // The buttons' enabled state, set by ShowPage even while they are hidden, is the limit for Page
  // Up and Page Down too. It keeps first_ - kMostRows, which is unsigned, from wrapping round
  // below zero.
  if (!(step < 0 ? cmdEarlier_ : cmdLater_)->isEnabled()) return;  // no page that way
  ShowPage(step < 0 ? first_ - kMostRows : first_ + kMostRows);
  FocusPageChoice();
}

void frmLevelSelect::Play(size_t i) {
  // The range is tested before the row is read, and a locked level is refused here whatever the
  // button's state.
  if (i >= rows_.size() || !rows_[i].Reached) return;
  Session().Choose(rows_[i].File);
  Session().InCampaign = true;
  nav_.ShowLoad();
}

void frmLevelSelect::Back() { nav_.ShowIntro(); }

void frmLevelSelect::keyPressEvent(QKeyEvent* e) {
  // Up and Down walk the levels reached, Enter plays the one chosen, Escape goes back.
  auto focused = [&]() -> int {
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i] == focusWidget()) return static_cast<int>(i);
    // Focus outside the level rows, on Back for instance, gives -1. Down then starts its search at
    // row 0, while Up starts at -2 and finds nothing.
    return -1;
  };
  switch (e->key()) {
    case Qt::Key_Escape: Back(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter presses the button chosen: a level's, Back, Earlier or Later.
      if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->parentWidget() == this && b->isEnabled()) b->click();
      return;
    case Qt::Key_PageUp: TurnPage(-1); return;
    case Qt::Key_PageDown: TurnPage(1); return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int step = e->key() == Qt::Key_Up ? -1 : 1;
      const int from = focused();
      for (int at = from + step; at >= 0 && at < static_cast<int>(buttons_.size()); at += step)
        if (buttons_[static_cast<size_t>(at)]->isVisible() && buttons_[static_cast<size_t>(at)]->isEnabled()) {
          buttons_[static_cast<size_t>(at)]->setFocus();
          return;
        }
      // Past the page's edge: the neighbouring level on the next page, if it is reached.
      if (from < 0) return;
      // Taken before ShowPage changes first_, as it is the level's place in the whole list.
      const size_t level = first_ + static_cast<size_t>(from);
      if (step < 0 && from == 0 && first_ > 0) {
        ShowPage(first_ - kMostRows);
        // Going up from the top of the second page, level is kMostRows and first_ is now 0, so
        // focus lands on row kMostRows - 1, the last of the first page. That level is reached,
        // because the one after it was.
        RowButton(level - 1 - first_)->setFocus();
      } else if (step > 0 && from == kMostRows - 1 && level + 1 < rows_.size() && rows_[level + 1].Reached) {
        ShowPage(first_ + kMostRows);
        RowButton(0)->setFocus();
      }
      return;
    }
    default: break;
  }
  QWidget::keyPressEvent(e);
}

void frmLevelSelect::closeEvent(QCloseEvent* e) {
  // Closing the list is going back, as on the loading screen.
  e->accept();
  Back();
}
