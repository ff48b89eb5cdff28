/*
 * Moves the player's settings between the per-user file, the copy in force in memory and the
 * installed applier. Reading and writing the file leave the copy in force alone, and
 * SetPlayerSettings changes that copy and calls the applier without touching the file. The key
 * handlers join the two through ChangeAndKeep. Until the first SetPlayerSettings, the copy in
 * force holds the struct's defaults.
 */
#include "platform/player_settings.h"

#include <algorithm>

#include "platform/convert.h"
#include "platform/user_files.h"

namespace platform {
namespace {

constexpr const char* kSection = "GEN";

PlayerSettings gCurrent;
std::function<void(const PlayerSettings&)> gApply;

// An empty value counts as a missing key and gives the fallback. The comparison is exact, so "on"
// in small letters reads as off.
bool OnOff(const UserFile& f, const char* key, bool fallback) {
  const std::string v = f.Read(kSection, key);
  return v.empty() ? fallback : v == "ON";
}

int Volume(const UserFile& f, const char* key, int fallback) {
  const auto v = ToInt32(f.Read(kSection, key));
  return v ? std::clamp<int>(*v, 0, 100) : fallback;
}

}  // namespace

std::string PlayerSettingsPath() { return UserFilePath(kPlayerSettingsFile); }

PlayerSettings ReadPlayerSettings() {
  PlayerSettings s;
  if (PlayerSettingsPath().empty()) return s;
  const UserFile f(kPlayerSettingsFile);
  s.Effects = OnOff(f, "SOUND", s.Effects);
  s.Music = OnOff(f, "MIDI", s.Music);
  s.EffectsVolume = Volume(f, "EFFECTSVOLUME", s.EffectsVolume);
  s.MusicVolume = Volume(f, "MUSICVOLUME", s.MusicVolume);
  s.Mute = OnOff(f, "MUTE", s.Mute);
  s.Classic = OnOff(f, "CLASSIC", s.Classic);
  s.FullScreen = OnOff(f, "FULLSCREEN", s.FullScreen);
  return s;
}

bool WritePlayerSettings(const PlayerSettings& s, std::string* error) {
  if (PlayerSettingsPath().empty()) {
    if (error) *error = "no home folder";
    return false;
  }
  UserFile f(kPlayerSettingsFile);
  auto onOff = [](bool on) { return on ? "ON" : "OFF"; };
  f.Write(kSection, "SOUND", onOff(s.Effects));
  f.Write(kSection, "MIDI", onOff(s.Music));
  f.Write(kSection, "EFFECTSVOLUME", std::to_string(std::clamp(s.EffectsVolume, 0, 100)));
  f.Write(kSection, "MUSICVOLUME", std::to_string(std::clamp(s.MusicVolume, 0, 100)));
  f.Write(kSection, "MUTE", onOff(s.Mute));
  f.Write(kSection, "CLASSIC", onOff(s.Classic));
  f.Write(kSection, "FULLSCREEN", onOff(s.FullScreen));
  if (f.Save()) return true;
  if (error) *error = f.Error();
  return false;
}

MixLevels LevelsFor(const PlayerSettings& s) {
  MixLevels l;
  // Squared, nearer to how loudness is heard: half-way is 12 dB down.
  auto level = [](int percent) {
    // 50 per cent gives 0.5 * 0.5 = 0.25. The clamp keeps the level within 0 to 1 for a struct
    // filled with other numbers.
    const double p = std::clamp(percent, 0, 100) / 100.0;
    return p * p;
  };
  l.Music = s.Mute || !s.Music ? 0.0 : level(s.MusicVolume);
  l.Effects = s.Mute || !s.Effects ? 0.0 : level(s.EffectsVolume);
  l.Ducking = !s.Classic;  // the original mix knew nothing of it
  return l;
}

const PlayerSettings& CurrentPlayerSettings() { return gCurrent; }

void SetPlayerSettings(const PlayerSettings& s) {
  // Stored before the call, so an applier that asks for CurrentPlayerSettings gets the new ones.
  gCurrent = s;
  if (gApply) gApply(gCurrent);
}

namespace {
// One setting changed by a key: heard at once and kept, on what the file holds
// now, so that a change made elsewhere is not undone.
template <typename Change>
void ChangeAndKeep(Change change) {
  // Without a path a read returns plain defaults, which would undo the choices made in this run.
  PlayerSettings s = PlayerSettingsPath().empty() ? gCurrent : ReadPlayerSettings();
  change(s);
  SetPlayerSettings(s);
  WritePlayerSettings(s);  // a file that cannot be kept is said by the per-user files
}
}  // namespace

void ToggleMute() {
  // Worked out from the setting in force, not the file's: if sound is on while the file says
  // MUTE=ON, the key still mutes.
  const bool mute = !gCurrent.Mute;
  ChangeAndKeep([mute](PlayerSettings& s) { s.Mute = mute; });
}

void KeepFullScreen(bool on) {
  // Both must agree before the work is skipped, as the file may differ from the setting in force.
  if (gCurrent.FullScreen == on && ReadPlayerSettings().FullScreen == on) return;
  ChangeAndKeep([on](PlayerSettings& s) { s.FullScreen = on; });
}

// Installing does not call the applier; it first runs at the next SetPlayerSettings.
void SetPlayerSettingsApplier(std::function<void(const PlayerSettings&)> apply) { gApply = std::move(apply); }

}  // namespace platform
