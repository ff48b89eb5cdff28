#pragma once
// The real message and input boxes.
#include <QString>

class QWidget;

#include "platform/dialogs.h"

namespace platform {

// A message's text as the box shows it: a web address in it is never broken
// across lines (no line break after its hyphens, slashes and the like).
QString KeepAddressesWhole(const QString& text);

// The width a box needs for the window manager to show its whole title.
int TitleRoomOf(const QString& title);

// The window a box stands over, so that it is never buried behind it: the
// box or the window that is active, else the game window while it shows.
QWidget* DialogOwner();

class QtDialogs final : public Dialogs {
 public:
  MsgResult Message(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) override;
  std::string Input(const std::string& prompt, const std::string& title, const std::string& initial) override;
  std::string Choose(const std::string& prompt, const std::string& title, const std::string& initial,
                     const std::vector<std::string>& choices) override;
};

}  // namespace platform
