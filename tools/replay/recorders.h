/*
 * Each class implements a platform interface over a Record held by reference, so several recorders
 * can share one Record, which must outlive them. Wave names go to Sounds, while music calls and
 * messages go to Events in call order; how the two lists interleave is not kept. Clear empties
 * both, so a caller can gather one batch at a time.
 */
#pragma once
// Stand-ins for sound, music, dialogs and windows that write down what the
// game asked of them.
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/sound.h"

struct Record {
  std::vector<std::string> Sounds;
  std::vector<std::string> Events;
  void Clear() {
    Sounds.clear();
    Events.clear();
  }
};

class RecordingSound final : public platform::SoundOutput {
 public:
  explicit RecordingSound(Record& r) : r_(r) {}
  void PlayWave(const std::string& name, const std::string&) override { r_.Sounds.push_back(name); }

 private:
  Record& r_;
};

class RecordingMusic final : public platform::MusicControl {
 public:
  explicit RecordingMusic(Record& r) : r_(r) {}
  void PlayMidi(const std::string& file, bool) override { r_.Events.push_back("PlayMidi " + file); }
  void ReplayMidi() override { r_.Events.push_back("ReplayMidi"); }
  void CloseMidi() override { r_.Events.push_back("CloseMidi"); }

 private:
  Record& r_;
};

class RecordingDialogs final : public platform::Dialogs {
 public:
  explicit RecordingDialogs(Record& r) : r_(r) {}
  platform::MsgResult Message(const std::string& text, const std::string&, platform::MsgIcon,
                              platform::MsgButtons b) override {
    r_.Events.push_back("Message " + text);
    // A yes/no question gets No and other button sets get Ok, so no run waits for a person.
    return b == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::Ok;
  }
  // Leaves no event and answers with an empty string.
  std::string Input(const std::string&, const std::string&, const std::string&) override { return {}; }

 private:
  Record& r_;
};
