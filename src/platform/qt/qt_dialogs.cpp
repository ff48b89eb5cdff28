#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <algorithm>

#include "platform/qt/codec.h"
#include "platform/qt/game_window.h"

namespace platform {

QString KeepAddressesWhole(const QString& text) {
  static const QString breakAfter = QStringLiteral("-/?&=_.~");
  const QChar wordJoiner(0x2060);
  QString out;
  out.reserve(text.size() + 16);
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype end = i;
    while (end < text.size() && !text[end].isSpace()) ++end;
    const QStringView word = QStringView(text).mid(i, end - i);
    const bool address = word.startsWith(u"www.", Qt::CaseInsensitive) || word.contains(u"://");
    for (qsizetype k = 0; k < word.size(); ++k) {
      out += word[k];
      if (address && k + 1 < word.size() && breakAfter.contains(word[k])) out += wordJoiner;
    }
    // White space is copied unchanged, so line breaks in the message survive. A text that starts
    // with a space gives an empty word first, and this loop is what moves on past it.
    for (; end < text.size() && text[end].isSpace(); ++end) out += text[end];
    i = end;
  }
  return out;
}

QWidget* DialogOwner() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<GameWindow*>(w) && w->isVisible()) return w;
  return nullptr;
}

int TitleRoomOf(const QString& title) {
  // The window manager draws the title in a bold face of about the
  // widgets' size, beside an icon and three buttons.
  QFont bold = QApplication::font();
  bold.setBold(true);
  constexpr int kFrameRoom = 110;
  return QFontMetrics(bold).horizontalAdvance(title) + kFrameRoom;
}

MsgResult QtDialogs::Message(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
  QMessageBox box(DialogOwner());
  box.setWindowTitle(FromMessageBytes(title.empty() ? kProgramTitle : title));
  box.setText(KeepAddressesWhole(FromMessageBytes(text)));
  // A short message made the box narrower than its title, which the window
  // manager then cut to "V...". The box's own layout keeps a row that wide;
  // it is laid out anew with each icon, text and button, so this goes last.
  auto exec = [&box] {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
      grid->addItem(new QSpacerItem(TitleRoomOf(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                    grid->rowCount(), 0, 1, grid->columnCount());
    return box.exec();
  };
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
  }
  if (buttons == MsgButtons::YesNoCancel) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int r = exec();
    return r == QMessageBox::Yes ? MsgResult::Yes : r == QMessageBox::No ? MsgResult::No : MsgResult::Cancel;
  }
  if (buttons == MsgButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    return exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  exec();
  return MsgResult::Ok;
}

std::string QtDialogs::Input(const std::string& prompt, const std::string& title, const std::string& initial) {
  bool ok = false;
  QString answer = QInputDialog::getText(DialogOwner(), FromCp1252(title.empty() ? kProgramTitle : title),
                                         FromCp1252(prompt), QLineEdit::Normal, FromMessageBytes(initial), &ok);
  if (!ok) return {};
  // What is asked for is a file name, and file names are the file system's.
  if (auto name = FileNameFromText(answer)) return *name;
  Message("\"" + ToCp1252(answer) + "\" is no file name.", title, MsgIcon::Error, MsgButtons::Ok);
  return {};
}

std::string QtDialogs::Choose(const std::string& prompt, const std::string& title, const std::string& initial,
                              const std::vector<std::string>& choices) {
  QStringList items;
  for (const std::string& c : choices) items << FromCp1252(c);
  int current = static_cast<int>(items.indexOf(FromCp1252(initial)));
  if (current < 0) {  // what the box starts with stands first, even when empty
    items.prepend(FromCp1252(initial));
    current = 0;
  }
  bool ok = false;
  QString answer = QInputDialog::getItem(DialogOwner(), FromCp1252(title.empty() ? kProgramTitle : title),
                                         FromCp1252(prompt), items, std::max(current, 0), true, &ok);
  return ok ? ToCp1252(answer) : std::string();
}

}  // namespace platform
