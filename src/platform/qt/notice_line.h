#pragma once
// A line of news laid over the foot of a window for a few seconds: what the
// player should know but need not answer (a file of theirs that could not be
// kept). It covers the picture only while it shows, never changes it.
#include <QString>

class QWidget;

namespace platform {

// Shows text over the foot of window for the given time, replacing a line
// that shows there already.
void ShowNoticeLine(QWidget* window, const QString& text, int milliseconds = 8000);

// The window such a line goes on: the active one, else a visible game or
// editor window, else nullptr.
QWidget* NoticeWindow();

// From now on a problem with one of the player's own files is shown as such a
// line on NoticeWindow() (as soon as one shows, when none does yet), and
// written to stderr.
void ShowUserFileProblemsAsLines();

}  // namespace platform
