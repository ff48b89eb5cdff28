#pragma once
// The level check's findings for the level being edited, one a line;
// choosing one selects the object it names on the canvas.
#include <QWidget>
#include <string>
#include <vector>

#include "editor/canvas_model.h"

class EditorShell;
class QListWidget;

class frmCheck : public QWidget {
  Q_OBJECT

 public:
  explicit frmCheck(EditorShell& editor);

  void ShowFindings(const std::vector<std::string>& findings);
  QListWidget* List() const { return list_; }

 private:
  EditorShell& editor_;
  QListWidget* list_;
};

// The placed object a finding names by its section ("SPRITE3: ..."), or
// nothing for the level as a whole.
CanvasHit FindingTarget(const std::string& finding);
