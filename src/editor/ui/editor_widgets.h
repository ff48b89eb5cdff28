#pragma once
// Small widgets the editor's windows are built from: text boxes with a typing
// limit, clickable pictures, canvas labels that keep the mouse to themselves,
// and the sprite value boxes the palette and the properties dialog share.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "editor/palette_model.h"
#include "level/catalogue.h"

// The catalogue's pictures as images the windows can draw.
struct EditorImages {
  explicit EditorImages(const Catalogue& pictures);
  QImage SpriteThumb(int kind) const;  // null when the catalogue has none
  QImage BGThumb(int kind) const;
  QImage Swatch(int index) const;

 private:
  const Catalogue& pictures_;
};

QColor FromWindowsColour(uint32_t bgr);

// The box that stands for a kind without a thumbnail.
void DrawPlaceholder(class QPainter& p, const QRect& r, int kind);

// A text box whose limit holds for typing and pasting only: a longer text put
// in from a level file stays whole, as the file had it.
class BoundedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  BoundedLineEdit(int maxChars, QWidget* parent);  // maxChars 0: no limit
  int MaxChars() const { return maxChars_; }
  // Puts in a text as it stands, however long.
  void SetWhole(const QString& text);
  // Typing and pasting take digits only, and a leading minus when allowMinus.
  void SetDigitsOnly(bool allowMinus);

 signals:
  // A typed or pasted character was not taken, and why.
  void refused(const QString& why);

 private:
  friend class LengthLimit;
  int maxChars_;
  bool digitsOnly_ = false;
  bool allowMinus_ = false;
  bool settingWhole_ = false;
  qsizetype acceptedLength_ = 0;  // length before the edit being checked
  QString accepted_;              // the text before the edit being checked
};

// A thumbnail or a swatch that reports a left click. It draws its own copy of
// the image, whatever becomes of the pixels the image was made from.
class PictureButton : public QWidget {
  Q_OBJECT
 public:
  PictureButton(QImage image, QSize size, int index, QWidget* parent);
  void SetFallbackColour(QColor c) { fallback_ = c; }
  int Index() const { return index_; }
  // The chosen button is drawn with a frame around it.
  void SetChosen(bool chosen);
  bool Chosen() const { return chosen_; }

 signals:
  void clicked(int index);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  QImage image_;
  int index_;
  QColor fallback_;
  bool pressed_ = false;
  bool chosen_ = false;
};

// A frame with its caption on its top line, leaving the whole inside free
// for the controls it holds.
class CaptionFrame : public QWidget {
  Q_OBJECT
 public:
  CaptionFrame(const QString& caption, QWidget* parent);
  QString Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString caption_;
};

// A label on the canvas: presses and moves over it stay with it.
class CanvasLabel : public QLabel {
  Q_OBJECT
 public:
  CanvasLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
};

// The sprite value boxes, named and limited; each window places them.
struct SpriteBoxWidgets {
  BoundedLineEdit* txtX = nullptr;
  BoundedLineEdit* txtY = nullptr;
  BoundedLineEdit* txtLeftLimit = nullptr;
  BoundedLineEdit* txtRightLimit = nullptr;
  BoundedLineEdit* txtTopLimit = nullptr;
  BoundedLineEdit* txtLimitBottem = nullptr;
  BoundedLineEdit* txtHP = nullptr;
  BoundedLineEdit* txtHide = nullptr;
  BoundedLineEdit* txtShow = nullptr;
  QCheckBox* chkShoot = nullptr;
  QCheckBox* chkHidden = nullptr;
  QCheckBox* chkMove = nullptr;
  QLabel* lblAttack = nullptr;  // what the kind does when it hides, beside "Hides and shows"

  // Typing a timer ticks "Hides and shows"; "Moves" follows the speeds.
  void Create(QWidget* parent);
  // The words beside the timer box for a sprite of this kind.
  void ShowAttack(int kind);
  // Told when a box refuses what was typed.
  void OnRefused(QObject* receiver, const std::function<void(const QString&)>& tell);
  void Show(const SpriteBoxes& b);
  SpriteBoxes Read() const;
};

// A label at a place, in the editor's small font.
QLabel* PlacedLabel(const QString& text, QWidget* parent, int x, int y, int w = -1, int h = 16);

// The font of the editor's windows (8 points on the usual screen).
QFont EditorFont();
