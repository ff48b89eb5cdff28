// The editor comes back whenever the window its test play runs in goes away,
// however it goes: hidden, closed, or its window destroyed by another program
// (which Qt itself never notices).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "app/navigator.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmOptions.h"
#include "frontend/frmIntro.h"
#include "level/session.h"
#include "play/ui/frmLVL.h"
#include "support/child_check.h"
#include "support/desktop_session.h"
#include "support/on_desktop.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace {

// The game with its editor open and a wolf placed, ready for F5.
struct EditorInTheGame {
  TempFolder folder{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  platform::ManualClock clock{1000};
  Catalogue pictures = MakeTestCatalogue();
  // Built from the clock and pictures above and handed the clock's address, so it must stay
  // declared after them: members are destroyed in reverse order, and the navigator goes first.
  AppNavigator nav{pictures, &clock, frontend::Timers::Driven};
  const platform::ServiceScope navigation{{.navigation = &nav}};
  // Borrowed from nav, not owned; null until the constructor has opened the editor.
  EditorWindows* editor = nullptr;

  // The session is shared by the whole process, so it is reset before any window is shown. One
  // click picks the sprite in the palette, the next places it on the canvas.
  EditorInTheGame() {
    Session() = GameSession{};
    nav.ShowIntro();
    nav.ShowEditor();
    editor = &nav.Editor();
    QTest::mouseClick(editor->Palette()->findChild<QWidget*>("imgSprite6"), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(editor->Canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    editor->Model().Palette.txtNextLVL = "end";
  }
  // True only once the level shows, the editor counts as test playing and the canvas is hidden, so
  // a caller never acts on a half-finished switch.
  bool StartTestPlay() {
    editor->Palette()->findChild<QAction*>("mnuTestPlay")->trigger();
    return WaitFor([&] { return nav.Level().isVisible() && editor->TestPlaying() && !editor->Canvas()->isVisible(); });
  }
  // Looks at the session as well as the windows: a level path that still contains "test-play"
  // means the scratch level is still the chosen one.
  bool EditorIsBack() {
    return !editor->TestPlaying() && editor->Canvas()->isVisible() && editor->Palette()->isVisible() &&
           !nav.Level().isVisible() && Session().LevelPath.find("test-play") == std::string::npos;
  }
};

TEST(TestPlayWindow, HiddenOrClosedFromOutsideTheLevelEndsAndTheEditorComesBack) {
  struct Case {
    const char* what;
    std::function<void(AppNavigator&)> away;
  };
  const Case cases[] = {
      {"the game window hidden", [](AppNavigator& nav) { nav.Game().hide(); }},
      {"the game window closed", [](AppNavigator& nav) { nav.Game().close(); }},
  };
  for (const Case& c : cases) {
    EditorInTheGame g;
    ASSERT_TRUE(g.StartTestPlay()) << c.what;
    // Copied now, because the session no longer holds this path once the editor is back; the copy
    // lets the file's removal be checked below.
    const std::string played = Session().LevelPath;
    c.away(g.nav);
    EXPECT_TRUE(WaitFor([&] { return g.EditorIsBack(); })) << c.what;
    EXPECT_TRUE(g.editor->Model().Canvas.Enemy[1].Visible) << c.what;  // the level in the editor as it was
    EXPECT_FALSE(std::filesystem::exists(played)) << c.what;
    // And a test play can start again.
    EXPECT_TRUE(g.StartTestPlay()) << c.what;
    // This round ends through the level window, where the cases above act on the game window.
    g.nav.Level().close();
    EXPECT_TRUE(WaitFor([&] { return g.EditorIsBack(); })) << c.what;
  }
}

// Destroys a window as another program would: from a connection of its own,
// waiting until the server has done it.
bool DestroyFromOutside(uint32_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return false;
  // The checked request with xcb_request_check blocks until the server has answered; a null result
  // means the window was destroyed.
  xcb_generic_error_t* err = xcb_request_check(c, xcb_destroy_window_checked(c, window));
  if (err) std::fprintf(stderr, "destroy error %d\n", err->error_code);
  const bool ok = !err;
  free(err);
  xcb_disconnect(c);
  return ok;
}

// Asks the X server itself, since Qt's isVisible can go on saying true for a window the server no
// longer has.
bool MappedOnTheServer(uint32_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return false;
  auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
  // The reply is null when the window does not exist, which counts as not mapped. Viewable also
  // requires every ancestor to be mapped.
  const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  free(a);
  xcb_disconnect(c);
  return viewable;
}

// Reports through its return value and stderr instead of test macros, each failed wait ending it
// at once.
bool DestroyedWindowBringsTheEditorBack() {
  EditorInTheGame g;
  if (!g.StartTestPlay()) return false;
  const uint32_t game = static_cast<uint32_t>(g.nav.Game().winId());
  // Qt can call a window visible before the server has mapped it, so the destruction waits for the
  // server's word.
  if (!WaitFor([&] { return MappedOnTheServer(game); })) {
    std::fprintf(stderr, "the game window was never mapped\n");
    return false;
  }
  if (!DestroyFromOutside(game)) return false;
  if (!WaitFor([&] { return g.EditorIsBack(); })) {
    std::fprintf(stderr, "the editor did not come back: test playing %d, canvas shown %d\n", g.editor->TestPlaying(),
                 g.editor->Canvas()->isVisible());
    return false;
  }
  const uint32_t canvas = static_cast<uint32_t>(g.editor->Canvas()->winId());
  if (!WaitFor([&] { return MappedOnTheServer(canvas); })) {
    std::fprintf(stderr, "the canvas is not mapped on the X server\n");
    return false;
  }
  // The next test play shows in a window of its own again.
  if (!g.StartTestPlay()) return false;
  // The id is asked for afresh, as the earlier one names the destroyed window.
  const uint32_t again = static_cast<uint32_t>(g.nav.Game().winId());
  if (!WaitFor([&] { return MappedOnTheServer(again); })) {
    std::fprintf(stderr, "the next test play's window is not mapped\n");
    return false;
  }
  g.nav.Level().close();
  return WaitFor([&] { return g.EditorIsBack(); });
}

TEST(TestPlayWindow, ItsWindowDestroyedByAnotherProgramBringsTheEditorBack) {
  RunOnDesktop(DestroyedWindowBringsTheEditorBack);
}

}  // namespace
