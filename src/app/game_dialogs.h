#pragma once
// The program's dialogs with the game's own way of saying game over: the
// message still comes through the dialog seam, text and all, and the game
// presents it as the level window's game-over panel while that window shows.
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class GameDialogs final : public platform::Dialogs {
 public:
  explicit GameDialogs(platform::Dialogs& inner) : inner_(inner) {}

  // Presents a plain OK message in the game's own way; false when it cannot
  // (the message then goes to the inner dialogs).
  std::function<bool(const std::string& text)> PresentOwn;

  platform::MsgResult Message(const std::string& text, const std::string& title, platform::MsgIcon icon,
                              platform::MsgButtons buttons) override {
    if (buttons == platform::MsgButtons::Ok && icon == platform::MsgIcon::None && title.empty() && PresentOwn &&
        PresentOwn(text))
      return platform::MsgResult::Ok;
    return inner_.Message(text, title, icon, buttons);
  }
  std::string Input(const std::string& prompt, const std::string& title, const std::string& initial) override {
    return inner_.Input(prompt, title, initial);
  }
  std::string Choose(const std::string& prompt, const std::string& title, const std::string& initial,
                     const std::vector<std::string>& choices) override {
    return inner_.Choose(prompt, title, initial, choices);
  }

 private:
  platform::Dialogs& inner_;
};
