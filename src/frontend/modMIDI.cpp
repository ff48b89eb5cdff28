#include "frontend/modMIDI.h"

#include <new>
#include <optional>
#include <vector>

#include "platform/audio/music_device.h"
#include "platform/dialogs.h"
#include "level/session.h"
#include "platform/files.h"

using namespace platform::audio;

// The device's operations under the names the module has always used for
// them. A file name is only ever a path value here: it is never part of a
// command, so blanks and quotes in it mean nothing.
int32_t MidiModule::StopAllCommand() { return device_ ? device_->StopAll() : kMusicOk; }

int32_t MidiModule::OpenCommand(const std::string& file) {
  if (!device_) return kMusicNoDevice;
  // Names come from level files: one that leaves the program folder is
  // treated as a file that is not there.
  // A piece is looked for beside the level that names it, then in the
  // program folder.
  const std::optional<std::string> found = platform::FindLevelFile(
      file, platform::NamedFileFolders(Session().NamesFolder(), platform::NamedFile::Music));
  if (!found && !platform::IsConfinedName(file)) return kMusicFileNotFound;
  try {
    return device_->Open(found ? *found : platform::ResolvePath(platform::ProgramPath(file)));
  } catch (const std::bad_alloc&) {
    return kMusicFileTooBig;  // no room for the piece: the level plays on without music
  }
}

int32_t MidiModule::PlayFromZeroCommand(bool notify) {
  return device_ ? device_->PlayFromStart(notify) : kMusicNotOpen;
}

void MidiModule::FetchErrorText() {
  MciErrorTextOk = MusicErrorText(MciResult, MciErrorText.data(), MciErrorText.size()) ? kTrue : kFalse;
}

void MidiModule::FailureReport() {
  FetchErrorText();
  if (!MciErrorTextOk) return;
  try {
    platform::UserDialogs().Message(std::string(MciErrorText.data()), "MCI ERROR", platform::MsgIcon::Error,
                                    platform::MsgButtons::Ok);
  } catch (const std::bad_alloc&) {
    // No room even for the message: the failure stays in MciResult and MciErrorText.
  }
}

MidiModule::~MidiModule() {
  if (device_) device_->StopAll();
}

void MidiModule::PlayMidi(const std::string& file, bool repeat) {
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

void MidiModule::ReplayMidi() {
  MciResult = PlayFromZeroCommand(true);
  if (MciResult != 0) FailureReport();
}

void MidiModule::CloseMidi() {
  MciResult = StopAllCommand();
  if (MciResult != 0) FailureReport();
}

void MidiModule::PollNotice() {
  int flags = 0;
  if (!device_ || !device_->TakeNotice(flags)) return;
  // A piece too short to repeat ends here, heard once.
  if ((flags & kNoticeSuccessful) && device_->MayRepeat()) ReplayMidi();
}

MidiState MidiModule::State() const {
  if (!device_ || !device_->IsOpen()) return MidiState::NoDevice;
  return device_->IsPlaying() ? MidiState::Playing : MidiState::Open;
}

void PlayMidi(const std::string& file, bool repeat) { platform::Music().PlayMidi(file, repeat); }
void ReplayMidi() { platform::Music().ReplayMidi(); }
void CloseMidi() { platform::Music().CloseMidi(); }

void PollMusicNotice() {
  if (auto* module = dynamic_cast<MidiModule*>(&platform::Music())) module->PollNotice();
}
