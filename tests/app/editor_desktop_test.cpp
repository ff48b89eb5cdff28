// The editor on a 1920x1080 desktop whose window manager places windows: at
// the largest zoom the canvas stays beside the palette, both in reach, as the
// X server itself has them.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QRect>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/navigator.h"
#include "editor/canvas_view.h"
#include "editor/ui/editor_windows.h"
#include "editor/ui/frmEditor.h"
#include "editor/ui/frmMeter.h"
#include "editor/ui/frmOptions.h"
#include "support/fake_seams.h"
#include "support/on_desktop.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace {

constexpr int kScreenW = 1920, kScreenH = 1080;

// The client area of a window on the screen, as the X server has it; empty
// while it is not mapped.
QRect OnTheServer(uint32_t window) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  QRect r;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr);
    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    free(a);
    free(g);
    free(t);
  }
  xcb_disconnect(c);
  return r;
}

bool LargestZoomLeavesThePaletteInReach() {
  TempFolder program{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  TempFolder config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  Catalogue pictures = MakeTestCatalogue();
  AppNavigator nav(pictures);
  const platform::ServiceScope navigation({.navigation = &nav});
  nav.ShowEditor();
  EditorWindows& editor = nav.Editor();
  const uint32_t canvasId = static_cast<uint32_t>(editor.Canvas()->winId());
  const uint32_t paletteId = static_cast<uint32_t>(editor.Palette()->winId());
  if (!WaitFor([&] { return !OnTheServer(canvasId).isEmpty() && !OnTheServer(paletteId).isEmpty(); })) {
    std::fprintf(stderr, "the editor's windows were never mapped\n");
    return false;
  }
  editor.Canvas()->SetZoom(kMaxZoom);
  // The window manager has its say once the canvas has its new size.
  const QSize zoomed = editor.Canvas()->size();
  QRect canvas, palette;
  const bool placed = WaitFor([&] {
    canvas = OnTheServer(canvasId);
    palette = OnTheServer(paletteId);
    return canvas.size() == zoomed && canvas.left() > palette.right() && canvas.right() < kScreenW &&
           canvas.bottom() < kScreenH;
  });
  if (!placed)
    std::fprintf(stderr, "canvas %d,%d %dx%d (wanted %dx%d), palette %d,%d %dx%d\n", canvas.x(), canvas.y(),
                 canvas.width(), canvas.height(), zoomed.width(), zoomed.height(), palette.x(), palette.y(),
                 palette.width(), palette.height());
  if (!placed || zoomed.width() >= editor.Model().Canvas.WidthPx * kMaxZoom) return false;  // seen through a smaller window
  // The difficulty meter, which stands below the canvas, comes up whole on the screen.
  editor.ShowMeter();
  const uint32_t meterId = static_cast<uint32_t>(editor.MeterWindow()->winId());
  QRect meter;
  const bool shown = WaitFor([&] {
    meter = OnTheServer(meterId);
    return !meter.isEmpty() && QRect(0, 0, kScreenW, kScreenH).contains(meter);
  });
  if (!shown) std::fprintf(stderr, "meter %d,%d %dx%d\n", meter.x(), meter.y(), meter.width(), meter.height());
  return shown;
}

TEST(EditorOnADesktop, AtTheLargestZoomTheCanvasStaysBesideThePalette) {
  RunOnDesktop(LargestZoomLeavesThePaletteInReach, kScreenW, kScreenH);
}

}  // namespace
