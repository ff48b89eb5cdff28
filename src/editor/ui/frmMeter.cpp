/*
 * Measures how hard the level is while the window is visible and turns the results into a table.
 * Showing the window, or an edit followed by a pause, leads to Measure, which writes the level out
 * as text and starts the meter; Poll then follows the progress and fills the table at the first
 * look that finds the meter stopped. The text kept in measured_ decides whether an edit matters at
 * all. Two timers share the work: pause_ fires once after the last edit, poll_ repeats during a
 * run, and hiding the window stops both.
 */
#include "editor/ui/frmMeter.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/kind_names.h"
#include "editor/level_save.h"
#include "editor/ui/editor_shell.h"
#include "editor/ui/editor_widgets.h"
#include "platform/profile.h"

namespace {
// Milliseconds between two looks at the meter, about 33 looks a second.
constexpr int kPollMs = 30;
// In the order of the header captions set in the constructor; kColumns comes last and so equals
// their number, 6.
enum Column { kPlayer, kWins, kTime, kLowest, kWorst, kHurt, kColumns };
}  // namespace

frmMeter::frmMeter(EditorShell& editor)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor), meter_(std::make_unique<DifficultyMeter>(editor.Pictures())) {
  setObjectName("frmMeter");
  setWindowTitle("Difficulty Meter");
  setFont(EditorFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  state_ = new QLabel(this);
  state_->setObjectName("lblMeterState");
  layout->addWidget(state_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("barMeter");
  progress_->setRange(0, meter_->RunsInAll());
  progress_->setFormat("%v of %m games");
  layout->addWidget(progress_);
  table_ = new QTableWidget(0, kColumns, this);
  table_->setObjectName("tblMeter");
  table_->setHorizontalHeaderLabels(
      {"Player", "Wins of 5", "Median time", "Lowest HP", "Worst 2 s", "Hurt most (click to select)"});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setToolTip(
      "Each profile plays the level five times (seeds 1 to 5), as varnok-replay --autoplay --player does");
  layout->addWidget(table_);
  resize(600, 222);
  pause_ = new QTimer(this);
  pause_->setSingleShot(true);
  connect(pause_, &QTimer::timeout, this, &frmMeter::Measure);
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, &frmMeter::Poll);
  connect(table_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column != kHurt) return;
    // ShowTable gives each row an item in this column with the sprite's slot as user data, so the
    // lookup finds one; a slot of 0 means that nothing hurt and there is no sprite to select.
    const int slot = table_->item(row, kHurt)->data(Qt::UserRole).toInt();
    if (slot <= 0) return;
    editor_.Model().Selected = CanvasHit{CanvasTarget::Sprite, slot};
    editor_.Edited();
  });
}

frmMeter::~frmMeter() = default;

void frmMeter::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Measure();
}

void frmMeter::hideEvent(QHideEvent* e) {
  // Nobody looks: nothing to measure for.
  pause_->stop();
  poll_->stop();
  meter_->Cancel();
  QWidget::hideEvent(e);
}

namespace {
// The level as file text, built in memory. The same text is what the meter plays and what
// LevelChanged compares, so a change that does not reach the file starts no measurement.
std::string LevelText(EditorModel& m) {
  platform::ProfileFile level;
  WriteLevelInto(m, level);
  return level.Text();
}
}  // namespace

void frmMeter::LevelChanged() {
  // An edit missed while hidden is not lost, since showEvent measures afresh.
  if (!isVisible()) return;
  // Edits in a row (a drag) only put the new measurement off: the one under
  // way is already given up, so the level need not be written out again.
  if (pause_->isActive()) return pause_->start(kPauseMs);
  // A choice on the canvas or a page changes nothing the games play.
  if (LevelText(editor_.Model()) == measured_) return;
  // What is under way measures a level that is gone.
  meter_->Cancel();
  // Without this the next Poll could take the cancelled run for a finished one and fill the table
  // from it.
  poll_->stop();
  state_->setText("The level changed: measuring again when the edits pause...");
  pause_->start(kPauseMs);
}

void frmMeter::Measure() {
  pause_->stop();
  // Kept before the start is tried, so that after a failure LevelChanged does not try the same
  // text again; only a changed level or a new showing does.
  measured_ = LevelText(editor_.Model());
  std::string why;
  if (!meter_->Start(measured_, &why)) {
    state_->setText(QString::fromStdString("The level could not be written for the meter: " + why));
    return;
  }
  progress_->setValue(0);
  state_->setText("Measuring: every player plays the level five times...");
  poll_->start(kPollMs);
}

void frmMeter::Poll() {
  // Asked before the count: a run that ends between the two still shows whole.
  const bool running = meter_->Running();
  progress_->setValue(meter_->RunsDone());
  if (running) return;
  poll_->stop();
  ShowTable();
}

void frmMeter::ShowTable() {
  const std::vector<ProfileFigures> rows = meter_->Table();
  if (rows.empty()) return;
  shown_ = meter_->Measurement();
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const ProfileFigures& f = rows[static_cast<size_t>(r)];
    // Fills one cell of row r. The table owns the item from setItem on and deletes the one it
    // replaces; the pointer is handed back so that the last column can add its slot and colour.
    auto put = [&](int column, const QString& text) {
      auto* item = new QTableWidgetItem(text);
      item->setTextAlignment(column == kPlayer || column == kHurt ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      table_->setItem(r, column, item);
      return item;
    };
    put(kPlayer, QString::fromStdString(f.Profile));
    put(kWins, QString("%1 / %2").arg(f.Wins).arg(f.Runs));
    put(kTime, QString::number(f.MedianSeconds, 'f', 1) + " s");
    put(kLowest, QString::number(f.LowestHP));
    put(kWorst, f.Worst2sLoss > 0 ? QString("-%1 HP").arg(f.Worst2sLoss) : QString("none"));
    QTableWidgetItem* hurt =
        put(kHurt, f.HurtSlot > 0 ? QString("sprite %1: %2, -%3 HP in 5 games")
                                        .arg(f.HurtSlot)
                                        .arg(QString::fromStdString(SpriteKindName(f.HurtKind)))
                                        .arg(f.HurtHP)
                                  : QString("nothing"));
    // Stored for a slot of 0 too, as the click handler reads it from whichever row is clicked.
    hurt->setData(Qt::UserRole, f.HurtSlot);
    if (f.HurtSlot > 0) hurt->setForeground(QColor(0, 0, 200));
  }
  state_->setText("The level as it stands:");
}
