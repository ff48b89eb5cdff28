#include "frontend/modMIDI.h"

#include "platform/audio/music_device.h"
#include "platform/dialogs.h"
#include "platform/files.h"

int32_t MciResult = 0;
VBool RepeatMusic = kFalse;
std::array<char, 128> MciErrorText{};
VBool MciErrorTextOk = kFalse;

namespace {

using namespace platform::audio;

MusicDevice* gDevice = nullptr;

// The device's operations under the names the module has always used for
// them. A file name is only ever a path value here: it is never part of a
// command, so blanks and quotes in it mean nothing.
int32_t StopAllCommand() { return gDevice ? gDevice->StopAll() : kMusicOk; }

int32_t OpenCommand(const std::string& file) {
  if (!gDevice) return kMusicNoDevice;
  // Names come from level files: one that leaves the program folder is
  // treated as a file that is not there.
  if (!platform::IsConfinedName(file)) return kMusicFileNotFound;
  return gDevice->Open(platform::ResolvePath(platform::ProgramPath(file)));
}

int32_t PlayFromZeroCommand(bool notify) { return gDevice ? gDevice->PlayFromStart(notify) : kMusicNotOpen; }

void FetchErrorText() {
  MciErrorTextOk = MusicErrorText(MciResult, MciErrorText.data(), MciErrorText.size()) ? kTrue : kFalse;
}

void FailureReport() {
  FetchErrorText();
  if (MciErrorTextOk)
    platform::UserDialogs().Message(std::string(MciErrorText.data()), "MCI ERROR", platform::MsgIcon::Error,
                                    platform::MsgButtons::Ok);
}

class MidiMusicControl final : public platform::MusicControl {
 public:
  void PlayMidi(const std::string& file, bool repeat) override { ::PlayMidi(file, repeat); }
  void ReplayMidi() override { ::ReplayMidi(); }
  void CloseMidi() override { ::CloseMidi(); }
};

MidiMusicControl gControl;

}  // namespace

void PlayMidi(const std::string& file, bool repeat) {
  RepeatMusic = repeat ? kTrue : kFalse;
  MciResult = StopAllCommand();
  if (MciResult != 0) {
    FailureReport();
    return;
  }
  MciResult = OpenCommand(file);
  if (MciResult != 0) {
    FetchErrorText();  // kept for whoever looks; the level plays on without music
    return;
  }
  MciResult = PlayFromZeroCommand(RepeatMusic != kFalse);
  if (MciResult != 0) FailureReport();
}

void ReplayMidi() {
  MciResult = PlayFromZeroCommand(true);
  if (MciResult != 0) FailureReport();
}

void CloseMidi() {
  MciResult = StopAllCommand();
  if (MciResult != 0) FailureReport();
}

void PollMusicNotice() {
  int flags = 0;
  if (!gDevice || !gDevice->TakeNotice(flags)) return;
  if (flags & kNoticeSuccessful) ReplayMidi();
}

void SetMusicDevice(MusicDevice* device) { gDevice = device; }

MidiState CurrentMidiState() {
  if (!gDevice || !gDevice->IsOpen()) return MidiState::NoDevice;
  return gDevice->IsPlaying() ? MidiState::Playing : MidiState::Open;
}

platform::MusicControl& MidiMusic() { return gControl; }

MidiMusicScope::MidiMusicScope(MusicDevice& device) {
  SetMusicDevice(&device);
  platform::SetMusicControl(&gControl);
}

MidiMusicScope::~MidiMusicScope() {
  CloseMidi();
  if (&platform::Music() == &gControl) platform::SetMusicControl(nullptr);
  SetMusicDevice(nullptr);
}
