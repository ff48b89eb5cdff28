#pragma once
// The editor's real windows over a fresh model, with the application, a
// temporary program folder and scripted dialogs under them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <string>

#include "editor/editor_model.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmConfig.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "editor_test_support.h"
#include "level/catalogue.h"
#include "level/session.h"
#include "platform/navigation.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

// The game's side of a test play: a level window that shows, reads the level
// it was given, and ends as the game ends a level, through the ways out it
// has been given.
struct PlayingGame : platform::Navigator, TestPlayStage {
  QWidget levelWindow;
  platform::Navigator* exits = nullptr;
  std::string playedFile, playedText;
  int plays = 0;
  void ShowIntro() override {}
  void ShowLoad() override {}
  void ShowLevel() override {}
  void ShowEditor() override {}
  void ShowPlayerOptions() override {}
  void ShowLevelWindow() override {
    ++plays;
    playedFile = Session().LevelPath;
    playedText = ReadWholeFile(playedFile);
    levelWindow.show();
  }
  void RouteLevelExits(platform::Navigator* to) override { exits = to; }
  // The level is closed, lost or won: the window hides and the game moves on.
  void End(bool won) {
    levelWindow.hide();
    platform::Navigator& next = exits ? *exits : *this;
    if (won) next.ShowLoad();
    else next.ShowIntro();
  }
};

// The game (its level window with it, so after the application) is made
// before the editor's windows, which are given it.
struct GameFirst {
  AppFirst app;
  PlayingGame game;
};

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

  // A mouse event on the canvas, sent straight to it.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, at, Canvas().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                  mods);
    QApplication::sendEvent(&Canvas(), &e);
  }
  // A press-and-drag with the left button, through a point on the way.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    Mouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton, mods);
    Mouse(QEvent::MouseMove, to, Qt::LeftButton, mods);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton, mods);
  }

  // A sprite of a kind put straight into a slot, as an opened level holds it.
  SpriteSlot& PutSprite(int slot, int kind, int left, int top) {
    model.Canvas.Enemy[static_cast<size_t>(slot)] = {true, left, top};
    SpriteSlot& s = model.State.Sprites(static_cast<size_t>(slot));
    s.SpriteKind = static_cast<int16_t>(kind);
    return s;
  }
  // The sprite dialog opened on a slot.
  frmConfig* OpenConfig(int slot) {
    model.State.ConfigSlot = static_cast<int16_t>(slot);
    windows.ShowConfig();
    return windows.Config();
  }
};
