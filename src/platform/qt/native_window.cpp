/*
 * Asks the X server for the window's attributes and reads a bad-window error as destroyed; built
 * without xcb, the answer is false.
 */
#include "platform/qt/native_window.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace platform {

bool NativeWindowDestroyed(const QWindow* w) {
#if QT_CONFIG(xcb)
  // Without a handle, winId() below would create the native window.
  if (!w || !w->handle() || !qGuiApp) return false;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* c = x11->connection();
  xcb_generic_error_t* error = nullptr;
  auto* reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(w->winId())), &error);
  // A broken connection gives no reply and no error, so it does not count as gone.
  const bool gone = !reply && error && error->error_code == XCB_WINDOW;
  std::free(reply);
  std::free(error);
  return gone;
#else
  (void)w;
  return false;
#endif
}

}  // namespace platform
