#pragma once
// The player's own settings, kept per user in
// $XDG_CONFIG_HOME/varnok/settings.ini (~/.config/varnok/ when it is not set),
// section GEN: SOUND and MIDI ("ON" or "OFF": effects and music on or off),
// MUSICVOLUME and EFFECTSVOLUME (0 to 100), MUTE, CLASSIC and FULLSCREEN
// ("ON" or "OFF"), and ZOOM (the game windows' zoom, kept by platform::Zoom).
// Keys the game does not know, SPEED among them, are kept.
#include <functional>
#include <string>

#include "platform/sound.h"

namespace platform {

struct PlayerSettings {
  bool Effects = true;     // SOUND
  bool Music = true;       // MIDI
  int EffectsVolume = 100;  // per cent
  int MusicVolume = 100;
  bool Mute = false;
  bool Classic = false;     // the original sound: the rules' own sounds, one at a time
  bool FullScreen = false;  // levels play full screen

  bool operator==(const PlayerSettings&) const = default;
};

// The settings file (a per-user file); empty when neither XDG_CONFIG_HOME nor HOME is set.
inline constexpr const char* kPlayerSettingsFile = "settings.ini";
std::string PlayerSettingsPath();

// A missing file or key reads as its default; "ON" is on and any other value
// off; a volume that is no number keeps its default, one outside 0 to 100 is
// held at its end.
PlayerSettings ReadPlayerSettings();
// Writes every setting with one replace of the file, keeping what else it
// holds; false, with why in error, when it could not (the file is unchanged).
bool WritePlayerSettings(const PlayerSettings& s, std::string* error = nullptr);

// The mixer's levels the settings ask for.
MixLevels LevelsFor(const PlayerSettings& s);

// The settings in force. Set calls the installed applier (the program's
// sound), so what the player chose is heard at once.
const PlayerSettings& CurrentPlayerSettings();
void SetPlayerSettings(const PlayerSettings& s);
void SetPlayerSettingsApplier(std::function<void(const PlayerSettings&)> apply);
// The M key in play: mute turned on or off, heard at once and kept in the file.
void ToggleMute();
// Full screen turned on or off by its keys: the choice the next level and
// the next run take, kept in the file (it holds for the run all the same).
void KeepFullScreen(bool on);

}  // namespace platform
