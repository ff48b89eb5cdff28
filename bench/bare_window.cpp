// The floor the game's level window is measured against: a bare Qt Widgets
// window of the level's size that shows a picture of that size, repainted
// from a 36 ms precise timer, as the least any Qt game window can cost.
//   bare_window [WIDTH HEIGHT]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow(int w, int h) : picture_(w, h, QImage::Format_RGB32) {
    picture_.fill(QColor(0, 0x80, 0));
    setFixedSize(w, h);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle("bare window");
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(36);
    connect(&timer_, &QTimer::timeout, this, [this] { update(); });
    timer_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
  }

 private:
  QImage picture_;
  QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int w = argc > 2 ? std::atoi(argv[1]) : 494, h = argc > 2 ? std::atoi(argv[2]) : 396;
  BareWindow window(w > 0 ? w : 494, h > 0 ? h : 396);
  window.show();
  return app.exec();
}
