#pragma once
// The editor's real windows over a fresh model, with the application, a
// temporary program folder and scripted dialogs under them.
#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>

#include "editor/editor_model.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "level/catalogue.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

struct EditorRig {
  explicit EditorRig(TestPlayStage* stage = nullptr) : windows{model, pictures, stage} {}

  AppFirst app;
  TempFolder folder{true};
  FakeDialogs dialogs;
  Catalogue pictures = MakeEditorCatalogue();
  EditorModel model;
  EditorWindows windows;
};

// The editor opened as the designer opens it, the canvas and the palette at hand.
class EditorWindowsTest : public ::testing::Test, protected EditorRig {
 protected:
  explicit EditorWindowsTest(TestPlayStage* stage = nullptr) : EditorRig(stage) {}
  void SetUp() override { windows.ShowEditor(); }

  frmEditor& Canvas() { return *windows.Canvas(); }
  frmOptions& Palette() { return *windows.Palette(); }
  template <typename T = QWidget>
  T* InPalette(const char* name) {
    T* w = Palette().findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2)); }
  void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { ClickAt(&Canvas(), b, QPoint(x, y)); }
  const CanvasImage& Sprite(int i) { return model.Canvas.Enemy[static_cast<size_t>(i)]; }
  const ColourArea& Area(int i) { return model.Canvas.shpColor[static_cast<size_t>(i)]; }
};
