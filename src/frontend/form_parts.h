#pragma once
// The pieces the front end's windows are laid out with: labels, pictures and
// filled shapes at fixed pixel positions, as the layouts give them.
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>

#include "level/results.h"
#include "platform/bitmap.h"

namespace frontend {

// How a window runs its timers: for real, or driven by hand (tests call the
// tick handlers themselves; no timer is ever started).
enum class Timers { Real, Driven };

// A game picture as a Qt image (transparent where the picture is), over the
// picture's own pixels: the picture must outlive the image and its copies
// (the catalogue outlives every window). Changing the image copies it.
QImage ToImage(const platform::Bitmap* picture);

// A fixed label. bg empty: transparent.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& geometry, const QString& text,
                  const QFont& font, const QColor& fg, std::optional<QColor> bg, Qt::Alignment align,
                  bool wordWrap = false);
// The same for a label made elsewhere (a label of a kind of its own).
QLabel* StyleLabel(QLabel* l, const char* name, const QRect& geometry, const QFont& font, const QColor& fg,
                   std::optional<QColor> bg, Qt::Alignment align, bool wordWrap = false);

// Sets a widget's background colour (filled behind its children).
void SetBackground(QWidget* w, const QColor& colour);
// A medal in its metal's colour (grey for none), and its name as a title.
QColor MedalColour(Medal m);
QString MedalTitle(Medal m);

// A label that reports a click (press and release on it).
class ClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool pressed_ = false;
};

// A label whose letters are drawn with an outline of their own, so the text
// reads over a busy picture. Text, font and colour are the label's.
class OutlinedLabel : public QLabel {
 public:
  OutlinedLabel(const QString& text, QWidget* parent, const QColor& outline, qreal outlineWidth);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor outline_;
  qreal outlineWidth_;
};

// A picture drawn at its own size from the top left, clipped to the box.
class PictureBox : public QWidget {
 public:
  PictureBox(QWidget* parent, const char* name, const QRect& geometry, QImage picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
};

// A filled rectangle, square or with rounded corners.
class ShapeBox : public QWidget {
 public:
  ShapeBox(QWidget* parent, const char* name, const QRect& geometry, const QColor& fill, bool rounded);
  QColor Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor fill_;
  bool rounded_;
};

}  // namespace frontend
