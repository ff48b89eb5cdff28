#pragma once
// Everything that blocks on the user goes through here: message boxes and
// input boxes. The program installs the real windows; tests install answers.
#include <string>
#include <vector>

namespace platform {

// Title shown by a message or input box that has none of its own.
inline constexpr const char* kProgramTitle = "VarnokLVL";

enum class MsgIcon { None, Information, Error, Question, Warning };
enum class MsgButtons { Ok, YesNo, YesNoCancel };
enum class MsgResult { Ok, Yes, No, Cancel };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message; an empty title means the program's title.
  virtual MsgResult Message(const std::string& text, const std::string& title, MsgIcon icon,
                            MsgButtons buttons) = 0;
  // Asks for one line of text, a file name: in UTF-8, as the file system
  // names files; the empty text when cancelled.
  virtual std::string Input(const std::string& prompt, const std::string& title,
                            const std::string& initial) = 0;
  // Asks for one line of text, offering choices in an editable list; the
  // empty text when cancelled. Without a list of its own it asks as Input does.
  virtual std::string Choose(const std::string& prompt, const std::string& title, const std::string& initial,
                             const std::vector<std::string>& choices) {
    (void)choices;
    return Input(prompt, title, initial);
  }
};

// The installed dialogs (by default: answer OK / No / empty, show nothing).
Dialogs& UserDialogs();
// Programs and tests install services through a ServiceScope (platform/seams.h).
void SetUserDialogs(Dialogs* dialogs);  // nullptr restores the default

// Shorthand for the common OK box.
inline void MsgBox(const std::string& text, const std::string& title = "", MsgIcon icon = MsgIcon::None) {
  UserDialogs().Message(text, title, icon, MsgButtons::Ok);
}

}  // namespace platform
