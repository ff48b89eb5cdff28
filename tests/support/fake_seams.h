#pragma once
// Test stand-ins for the seams: recorded sounds, music calls and messages,
// scripted dialog answers, a navigator that counts. Each installs itself
// while it lives and then puts back what was there before.
#include <deque>
#include <string>
#include <vector>

#include "level/catalogue.h"
#include "level/session.h"
#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/seams.h"
#include "platform/sound.h"

struct FakeSound : platform::SoundOutput {
  std::vector<std::string> Names;
  void PlayWave(const std::string& name, const std::string&) override { Names.push_back(name); }
  void StopEffects() override { Names.push_back(kStop); }
  static constexpr const char* kStop = "(every effect stopped)";
  const platform::ServiceScope installed{{.sound = this}};
};

struct FakeMusic : platform::MusicControl {
  std::vector<std::string> Calls;  // "PlayMidi file 1", "ReplayMidi", "CloseMidi"
  void PlayMidi(const std::string& f, bool repeat) override { Calls.push_back("PlayMidi " + f + (repeat ? " 1" : " 0")); }
  void ReplayMidi() override { Calls.push_back("ReplayMidi"); }
  void CloseMidi() override { Calls.push_back("CloseMidi"); }
  const platform::ServiceScope installed{{.music = this}};
};

struct ShownMessage {
  std::string Text, Title;
  platform::MsgIcon Icon;
  platform::MsgButtons Buttons;
};

struct FakeDialogs : platform::Dialogs {
  std::vector<ShownMessage> Messages;
  std::vector<std::string> Prompts;
  std::deque<platform::MsgResult> Answers;  // for Yes/No boxes; No when empty
  std::deque<std::string> Inputs;           // for input boxes; empty text when none left
  platform::MsgResult Message(const std::string& t, const std::string& title, platform::MsgIcon i,
                              platform::MsgButtons b) override {
    Messages.push_back({t, title, i, b});
    if (b == platform::MsgButtons::Ok) return platform::MsgResult::Ok;
    if (Answers.empty()) return platform::MsgResult::No;
    auto a = Answers.front();
    Answers.pop_front();
    return a;
  }
  std::string Input(const std::string& prompt, const std::string&, const std::string&) override {
    Prompts.push_back(prompt);
    if (Inputs.empty()) return {};
    auto s = Inputs.front();
    Inputs.pop_front();
    return s;
  }
  std::vector<std::vector<std::string>> Offered;  // the choices each list box offered
  std::string Choose(const std::string& prompt, const std::string& title, const std::string& initial,
                     const std::vector<std::string>& choices) override {
    Offered.push_back(choices);
    return Input(prompt, title, initial);
  }
  const platform::ServiceScope installed{{.dialogs = this}};
};

struct FakeNavigator : platform::Navigator {
  std::vector<std::string> Shown;  // "Intro", "Load", "Level", "Editor", "PlayerOptions", "LevelSelect"
  std::vector<std::string> Announced;  // the session's name to announce at each ShowLoad
  void ShowIntro() override { Shown.push_back("Intro"); }
  void ShowLoad() override {
    Shown.push_back("Load");
    Announced.push_back(Session().NameToAnnounce());
  }
  void ShowLevel() override { Shown.push_back("Level"); }
  void ShowEditor() override { Shown.push_back("Editor"); }
  void ShowPlayerOptions() override { Shown.push_back("PlayerOptions"); }
  void ShowLevelSelect() override { Shown.push_back("LevelSelect"); }
  const platform::ServiceScope installed{{.navigation = this}};
};

// A catalogue of plain-coloured pictures of the real sizes, so that rules can
// be tested without the picture files. Each picture is opaque in one colour.
Catalogue MakeTestCatalogue();
// The program's real catalogue, loaded from the built program folder.
const Catalogue& RealCatalogue();
// The same pictures as just checked, none decoded yet: for tests that count
// what is decoded (the shared one above holds whatever earlier tests drew).
Catalogue UndecodedRealCatalogue();
