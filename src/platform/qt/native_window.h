#pragma once
// What Qt cannot tell of a window: whether another program destroyed the
// window system's window under it. Qt then only sees the window stop being
// exposed, as when it is minimised.
class QWindow;

namespace platform {

// True when the X server no longer has w's window. False when it has, when
// w has none yet, and where the window system is not X.
bool NativeWindowDestroyed(const QWindow* w);

}  // namespace platform
