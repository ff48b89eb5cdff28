/*
 * Lists the level check's findings and turns a chosen one into a canvas selection. ShowFindings
 * keeps each finding's text on its row. When the current row changes, FindingTarget parses that
 * text, and the object it names becomes the model's selection before the shell is told.
 */
#include "editor/ui/frmCheck.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "editor/ui/editor_shell.h"
#include "editor/ui/editor_widgets.h"
#include "level/level_schema.h"
#include "platform/qt/codec.h"

// Wants a section prefix at the very start, then digits, then a colon; "SPRITE12:" builds slot 1,
// then 12.
CanvasHit FindingTarget(const std::string& finding) {
  struct Section { std::string_view name; CanvasTarget target; };
  for (const Section s : {Section{levelfile::kSprites.Prefix, CanvasTarget::Sprite},
                          Section{levelfile::kBGs.Prefix, CanvasTarget::BG},
                          Section{levelfile::kColours.Prefix, CanvasTarget::Area}}) {
    const std::string name(s.name);
    if (finding.rfind(name, 0) != 0) continue;
    size_t end = name.size();
    int slot = 0;
    // The bound keeps slot from overflowing: 1234 is read whole, but 12345 stops before its 5,
    // which is no colon, so the section does not match.
    while (end < finding.size() && finding[end] >= '0' && finding[end] <= '9' && slot < 1000)
      slot = slot * 10 + (finding[end++] - '0');
    if (end > name.size() && end < finding.size() && finding[end] == ':') return {s.target, slot};
  }
  return {};
}

frmCheck::frmCheck(EditorShell& editor)
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      editor_(editor) {
  setObjectName("frmCheck");
  setWindowTitle("Level Check");
  setFont(EditorFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  list_ = new QListWidget(this);
  list_->setObjectName("lstFindings");
  list_->setWordWrap(true);
  layout->addWidget(list_);
  resize(460, 220);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means the list has no current item.
    if (row < 0) return;
    const CanvasHit hit = FindingTarget(list_->item(row)->data(Qt::UserRole).toString().toStdString());
    if (hit.Target == CanvasTarget::Bare) return;
    editor_.Model().Selected = hit;
    editor_.Edited();
  });
}

void frmCheck::ShowFindings(const std::vector<std::string>& findings) {
  list_->clear();
  for (const std::string& f : findings) {
    auto* item = new QListWidgetItem(platform::FromCp1252(f), list_);
    item->setData(Qt::UserRole, QString::fromStdString(f));
  }
  // This row carries no UserRole text, so choosing it selects nothing.
  if (findings.empty()) list_->addItem("No problems found.");
}
