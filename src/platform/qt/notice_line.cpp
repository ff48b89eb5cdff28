/*
 * Shows short messages in a label along a window's bottom edge and routes user-file problems
 * there. A problem goes to stderr first, then through the event loop to a search for a window,
 * repeated every 100 ms until one is found or the tries run out.
 */
#include "platform/qt/notice_line.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/user_files.h"

namespace platform {

void ShowNoticeLine(QWidget* window, const QString& text, int milliseconds) {
  if (!window) return;
  // One label per window is reused, so a newer text replaces the older.
  auto* line = window->findChild<QLabel*>("lblNotice", Qt::FindDirectChildrenOnly);
  if (!line) {
    line = new QLabel(window);
    line->setObjectName("lblNotice");
    line->setWordWrap(true);
    line->setMargin(4);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setStyleSheet("QLabel { color: white; background-color: rgba(0, 0, 0, 200); }");
  }
  line->setText(text);
  const int width = window->width();
  const int height = std::min(line->heightForWidth(width), window->height());
  line->setGeometry(0, window->height() - height, width, height);
  line->raise();
  line->show();
  // Each showing hides itself, unless a newer one took its place.
  const int shown = line->property("varnokShown").toInt() + 1;
  line->setProperty("varnokShown", shown);
  // If a second notice comes before the first one's time is up, the first timer holds 1, finds 2
  // and leaves the line up. As context object, the label takes its timers with it when destroyed.
  QTimer::singleShot(milliseconds, line, [line, shown] {
    if (line->property("varnokShown").toInt() == shown) line->hide();
  });
}

QWidget* NoticeWindow() {
  if (QWidget* w = QApplication::activeWindow(); w && w->isVisible()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !w->isMinimized() && !(w->windowFlags() & Qt::Popup) &&
        !w->objectName().isEmpty())
      return w;
  return nullptr;
}

namespace {

// Waits for a window to show a line on; the program may be between windows
// (a level just won, the loading screen not yet up).
void ShowWhenAWindowIs(const QString& text, int triesLeft) {
  if (QWidget* w = NoticeWindow()) {
    ShowNoticeLine(w, text);
    return;
  }
  if (triesLeft <= 0) return;
  QTimer::singleShot(100, qApp, [text, triesLeft] { ShowWhenAWindowIs(text, triesLeft - 1); });
}

}  // namespace

void ShowUserFileProblemsAsLines() {
  SetUserFileProblemHook([](const std::string& problem) {
    std::fprintf(stderr, "varnok: %s\n", problem.c_str());
    if (!qApp) return;
    const QString text = QString::fromStdString(problem);
    // Queued, so widgets are touched only on qApp's thread; 100 retries at 100 ms give up after
    // about ten seconds.
    QMetaObject::invokeMethod(qApp, [text] { ShowWhenAWindowIs(text, 100); }, Qt::QueuedConnection);
  });
}

}  // namespace platform
