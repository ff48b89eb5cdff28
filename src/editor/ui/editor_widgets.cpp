/*
 * Draws the editor's shared controls and checks what is typed into its text boxes. Each edit of a
 * limited box goes through LengthLimit, which compares it with the last accepted text; textChanged
 * then records the new one. SpriteBoxWidgets joins nine such boxes to the plain SpriteBoxes
 * values: Show puts them in past the checks, Read takes them out, and signals keep the ticks in
 * step with the texts. Create must run before its other methods, since the widget pointers are
 * null until then.
 */
#include "editor/ui/editor_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

#include "editor/sprite_config.h"
#include "platform/profile.h"
#include "platform/qt/codec.h"
#include "platform/qt/qt_text.h"

namespace {

// The image only views the bitmap's pixels, so it is good for as long as they stay in place. Rows
// are packed at four bytes a pixel: 100 pixels make a row of 400 bytes. A missing or empty bitmap
// gives a null image.
QImage Wrap(const platform::Bitmap* b) {
  if (!b || b->Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(b->pixels.data()), b->width, b->height, b->width * 4,
                QImage::Format_ARGB32);
}

}  // namespace

EditorImages::EditorImages(const Catalogue& pictures) : pictures_(pictures) {}
QImage EditorImages::SpriteThumb(int kind) const { return Wrap(pictures_.SpriteThumb(kind)); }
QImage EditorImages::BGThumb(int kind) const { return Wrap(pictures_.BGThumb(kind)); }
QImage EditorImages::Swatch(int index) const { return Wrap(pictures_.SwatchPicture(index)); }

// The top byte is masked off before the conversion: 0x120000FF is converted as 0x000000FF.
QColor FromWindowsColour(uint32_t bgr) { return QColor::fromRgb(platform::FromWinColor(bgr & 0x00FFFFFFu)); }

void DrawPlaceholder(QPainter& p, const QRect& r, int kind) {
  p.save();
  p.fillRect(r, QColor(230, 230, 230));
  p.setPen(QPen(Qt::black, 1, Qt::DashLine));
  // A one-pixel pen draws the right and bottom sides one pixel past the rectangle's size, so it is
  // shrunk to keep the outline inside r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  QFont f = EditorFont();
  p.setFont(f);
  p.drawText(r, Qt::AlignCenter, QString::number(kind));
  p.restore();
}

QFont EditorFont() {
  QFont f = platform::WindowsFont("MS Sans Serif", 8);
  // The pixel size replaces the 8 points asked for, so the height does not follow the screen's
  // dots per inch; at 96, 8 points come to about 10.7 pixels.
  f.setPixelSize(11);
  return f;
}

// Lets a box grow by typing or pasting only up to the limit; what is pasted
// beyond it is cut off, as a box with a length limit does.
class LengthLimit : public QValidator {
 public:
  explicit LengthLimit(BoundedLineEdit* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int& pos) const override {
    // Without this way through, SetWhole's text would be measured against the text before it and
    // might be cut.
    if (edit_->settingWhole_) return Acceptable;
    // A box filled from a file may hold anything; only what is put in now must be a number.
    if (edit_->digitsOnly_ && Strays(input) > Strays(edit_->accepted_)) {
      emit edit_->refused(edit_->allowMinus_ ? "Refused: this box takes a whole number." : "Refused: this box takes digits only.");
      return Invalid;
    }
    if (edit_->maxChars_ <= 0) return Acceptable;
    // A text already over the limit may keep its length but not grow: with a limit of 5 and 8
    // characters in the box, 8 are allowed, and once it is cut to 7, only 7.
    const qsizetype allowed = std::max<qsizetype>(edit_->acceptedLength_, edit_->maxChars_);
    if (input.size() <= allowed) return Acceptable;
    emit edit_->refused(QString("This box takes at most %1 characters.").arg(edit_->maxChars_));
    // The newly put-in characters end at the cursor; the last of them go.
    const qsizetype excess = input.size() - allowed;
    // With fewer characters before the cursor than must go, the cut cannot be made there, so the
    // whole edit is refused.
    if (pos < excess) return Invalid;
    // With a limit of 5, pasting "999" into the middle of "1234" gives "1299934" with the cursor
    // at 5. The excess is 2, so positions 3 and 4 go, leaving "12934" and the cursor at 3; the old
    // tail survives.
    input.remove(pos - excess, excess);
    pos -= static_cast<int>(excess);
    return Acceptable;
  }

 private:
  // Counts the characters that do not fit a whole number. A minus fits only in first place, so
  // typing 1 before "-5" gives one stray.
  qsizetype Strays(const QString& t) const {
    qsizetype n = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
      const QChar c = t[i];
      const bool ok = (c >= '0' && c <= '9') || (c == '-' && i == 0 && edit_->allowMinus_);
      if (!ok) ++n;
    }
    return n;
  }
  BoundedLineEdit* edit_;
};

BoundedLineEdit::BoundedLineEdit(int maxChars, QWidget* parent) : QLineEdit(parent), maxChars_(maxChars) {
  if (maxChars > 0) setValidator(new LengthLimit(this));
  // Runs for program changes as well as typing, and for boxes without a validator, so a check
  // added later starts from the right text.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
    acceptedLength_ = t.size();
    accepted_ = t;
  });
}

void BoundedLineEdit::SetDigitsOnly(bool allowMinus) {
  digitsOnly_ = true;
  allowMinus_ = allowMinus;
  // A box without a length limit has no validator yet. An existing one reads the flags at each
  // check and needs no replacing.
  if (!validator()) setValidator(new LengthLimit(this));
}

void BoundedLineEdit::SetWhole(const QString& text) {
  settingWhole_ = true;
  setText(text);
  settingWhole_ = false;
  // Set here too, so that both are right even if signals are blocked and textChanged does not
  // arrive.
  acceptedLength_ = text.size();
  accepted_ = text;
}

// The button keeps a copy of its own: the image given may only view pixels
// that belong to someone else (the catalogue's, through EditorImages).
PictureButton::PictureButton(QImage image, QSize size, int index, QWidget* parent)
    : QWidget(parent), image_(image.copy()), index_(index) {
  // The size asked for counts only when there is no image.
  resize(image_.isNull() ? size : image_.size());
}

void PictureButton::SetChosen(bool chosen) {
  if (chosen == chosen_) return;
  chosen_ = chosen;
  update();
}

// The image comes first, then a fallback colour if one was set, and last the placeholder with the
// index as its number.
void PictureButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!image_.isNull()) p.drawImage(0, 0, image_);
  else if (fallback_.isValid()) p.fillRect(rect(), fallback_);
  else DrawPlaceholder(p, rect(), index_);
  if (chosen_) {
    p.setPen(QPen(QColor(0, 0, 255), 2));
    // The two-pixel pen straddles its line, so the inset of one keeps the frame inside the widget.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void PictureButton::mousePressEvent(QMouseEvent* e) { pressed_ = e->button() == Qt::LeftButton; }

// A click needs the left button pressed and released on this widget; dragging off before letting
// go cancels it, as does releasing another button in between.
void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
  if (pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked(index_);
  pressed_ = false;
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void CaptionFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm(font());
  // Half the text height puts the frame's top line through the middle of the caption.
  const int line = fm.height() / 2;
  // An etched line: dark, with a light one just inside it.
  const QRect r = rect().adjusted(0, line, -2, -2);
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(r);
  p.setPen(palette().color(QPalette::Light));
  // The rectangle was left two short to make room for this copy: in a widget 100 wide, the dark
  // right side is at 98 and the light one at 99.
  p.drawRect(r.translated(1, 1));
  const QRect text(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
  // Painted after the frame and before the words, to break the line behind the caption.
  p.fillRect(text, palette().color(QPalette::Window));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(text, Qt::AlignCenter, caption_);
}

// Without tracking, moves with no button held would not reach this label's handler, and so could
// not be kept from the canvas.
CanvasLabel::CanvasLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMouseTracking(true); }
void CanvasLabel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void CanvasLabel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void CanvasLabel::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// The parent owns the widgets made here. The connections below keep this struct's address, so it
// must not be moved or go away while the boxes can still signal.
void SpriteBoxWidgets::Create(QWidget* parent) {
  auto box = [&](const char* name, int max) {
    auto* b = new BoundedLineEdit(max, parent);
    b->setObjectName(name);
    return b;
  };
  txtX = box("txtX", kMaxSpeedChars);
  txtY = box("txtY", kMaxSpeedChars);
  txtLeftLimit = box("txtLeftLimit", kMaxLimitChars);
  txtRightLimit = box("txtRightLimit", kMaxLimitChars);
  txtTopLimit = box("txtTopLimit", kMaxLimitChars);
  txtLimitBottem = box("txtLimitBottem", kMaxLimitChars);
  txtHP = box("txtHP", kMaxHPChars);
  // The timers take no more digits than the game reads back.
  txtHide = box("txtHide", static_cast<int>(platform::kProfileValueMax));
  txtShow = box("txtShow", static_cast<int>(platform::kProfileValueMax));
  // Speeds and turning lines may be negative; hit points and seconds may not.
  for (BoundedLineEdit* b : {txtX, txtY, txtLeftLimit, txtRightLimit, txtTopLimit, txtLimitBottem}) b->SetDigitsOnly(true);
  for (BoundedLineEdit* b : {txtHP, txtHide, txtShow}) b->SetDigitsOnly(false);
  auto check = [&](const char* name, const char* caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
  };
  // Named for what it does: the sprite hides and shows on its timers.
  chkShoot = check("chkShoot", "Hides and shows");
  chkShoot->setToolTip("The sprite hides and shows on the Show and Hide timers (seconds); typing a timer ticks it");
  chkHidden = check("chkHidden", "Hidden At Start");
  chkMove = check("chkMove", "Moves");
  // Nothing reads the box: it shows what the speeds do.
  chkMove->setEnabled(false);
  chkMove->setToolTip("Ticked when Speed X or Speed Y is not 0");
  lblAttack = new QLabel(parent);
  lblAttack->setObjectName("lblAttack");
  lblAttack->setFont(EditorFont());
  QPalette red = lblAttack->palette();
  red.setColor(QPalette::WindowText, QColor(160, 0, 0));
  lblAttack->setPalette(red);
  for (auto [box, which] : {std::pair{txtShow, TimerBox::Show}, std::pair{txtHide, TimerBox::Hide}}) {
    // textEdited comes from the user's edits and not from setText, so filling the boxes does not
    // alter the tick. Only the tick is written back, leaving the typed text and cursor alone.
    QObject::connect(box, &QLineEdit::textEdited, box, [this, which = which](const QString& text) {
      SpriteBoxes b = Read();
      TypeTimer(b, which, platform::ToCp1252(text));
      chkShoot->setChecked(b.chkShoot);
    });
  }
  // textChanged also fires when Show fills the boxes, so "Moves" follows both ways: X "0" with Y
  // "-3" ticks it.
  for (BoundedLineEdit* speed : {txtX, txtY})
    QObject::connect(speed, &QLineEdit::textChanged, speed, [this] { chkMove->setChecked(SpeedsMove(Read())); });
  Show(SpriteBoxes{});
}

void SpriteBoxWidgets::ShowAttack(int kind) {
  lblAttack->setText(QString::fromStdString(HideAttackNote(kind)));
  // Fits the label to its new words, which may be longer than the last.
  lblAttack->adjustSize();
}

// Call it once for each receiver, after Create: a second call would report each refusal twice. The
// connections end when the receiver is destroyed.
void SpriteBoxWidgets::OnRefused(QObject* receiver, const std::function<void(const QString&)>& tell) {
  for (BoundedLineEdit* b : {txtX, txtY, txtLeftLimit, txtRightLimit, txtTopLimit, txtLimitBottem, txtHP, txtHide, txtShow})
    QObject::connect(b, &BoundedLineEdit::refused, receiver, tell);
}

void SpriteBoxWidgets::Show(const SpriteBoxes& b) {
  using platform::FromCp1252;
  txtX->SetWhole(FromCp1252(b.txtX));
  txtY->SetWhole(FromCp1252(b.txtY));
  txtLeftLimit->SetWhole(FromCp1252(b.txtLeftLimit));
  txtRightLimit->SetWhole(FromCp1252(b.txtRightLimit));
  txtTopLimit->SetWhole(FromCp1252(b.txtTopLimit));
  txtLimitBottem->SetWhole(FromCp1252(b.txtLimitBottem));
  txtHP->SetWhole(FromCp1252(b.txtHP));
  txtHide->SetWhole(FromCp1252(b.txtHide));
  txtShow->SetWhole(FromCp1252(b.txtShow));
  // Taken from b and not worked out from the timers, so the tick shows what the caller passed.
  chkShoot->setChecked(b.chkShoot);
  chkHidden->setChecked(b.chkHidden);
}

// Gives the texts as they stand, empty ones included. "Moves" is left out because it follows from
// the speeds.
SpriteBoxes SpriteBoxWidgets::Read() const {
  using platform::ToCp1252;
  SpriteBoxes b;
  b.txtX = ToCp1252(txtX->text());
  b.txtY = ToCp1252(txtY->text());
  b.txtLeftLimit = ToCp1252(txtLeftLimit->text());
  b.txtRightLimit = ToCp1252(txtRightLimit->text());
  b.txtTopLimit = ToCp1252(txtTopLimit->text());
  b.txtLimitBottem = ToCp1252(txtLimitBottem->text());
  b.txtHP = ToCp1252(txtHP->text());
  b.txtHide = ToCp1252(txtHide->text());
  b.txtShow = ToCp1252(txtShow->text());
  b.chkShoot = chkShoot->isChecked();
  b.chkHidden = chkHidden->isChecked();
  return b;
}

QLabel* PlacedLabel(const QString& text, QWidget* parent, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  l->setFont(EditorFont());
  // A negative width means as wide as the text needs; it is measured after the font is set, since
  // the font decides it.
  if (w < 0) w = l->sizeHint().width();
  l->setGeometry(x, y, w, h);
  return l;
}
