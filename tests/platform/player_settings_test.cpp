// The player's own settings: where they live, how they read and write, and
// the levels they ask of the mixer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/player_settings.h"
#include "support/environment_value.h"
#include "support/temp_folder.h"

namespace {

using platform::PlayerSettings;

// The settings are followed from the path chosen out of XDG_CONFIG_HOME and HOME, through the INI
// text read and written there, to the mixer levels worked out from them. Reading and writing take
// no path, so the tests of the file set those variables first. The last two tests work on the
// settings in force, which the platform code holds beyond a single test, so both put the defaults
// back at their end.
TEST(PlayerSettings, LiveInTheUsersConfigFolderNeverThePrograms) {
  TempFolder program{true};
  TempFolder config;
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expect;
  };
  // A relative XDG_CONFIG_HOME is passed over for HOME's .config, just as an unset one (nullopt)
  // is.
  const Case cases[] = {
      {config.Path(), "/home/someone", config.Path() + "/varnok/settings.ini"},
      {std::nullopt, "/home/someone", "/home/someone/.config/varnok/settings.ini"},
      {"relative/folder", "/home/someone", "/home/someone/.config/varnok/settings.ini"},
      {"", "/home/someone", "/home/someone/.config/varnok/settings.ini"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EnvironmentValue xdg("XDG_CONFIG_HOME", c.xdg);
    EnvironmentValue home("HOME", c.home);
    EXPECT_EQ(platform::PlayerSettingsPath(), c.expect);
  }
  // Set again for the write, since the loop's own values ended with it. The config folder has no
  // varnok folder yet, so the write has to make it.
  EnvironmentValue xdg("XDG_CONFIG_HOME", config.Path());
  ASSERT_TRUE(platform::WritePlayerSettings(PlayerSettings{}));
  EXPECT_TRUE(std::filesystem::exists(config.File("varnok/settings.ini"))) << "its folder is made";
  EXPECT_FALSE(std::filesystem::exists(program.File("settings.ini")));
}

// A fresh per-user folder for the test's settings.
struct InConfig {
  // Must stay above xdg: members are made in the order they are declared, and xdg's value comes
  // from dir.Path().
  TempFolder dir;
  EnvironmentValue xdg{"XDG_CONFIG_HOME", dir.Path()};
  // Makes the folder but no file, so a test can still begin with the file missing.
  InConfig() { std::filesystem::create_directories(dir.File("varnok")); }
  void Write(const std::string& text) const { dir.Write("varnok/settings.ini", text); }
  std::string Text() const { return dir.Read("varnok/settings.ini"); }
};

TEST(PlayerSettings, ReadWhatTheFileSaysAndDefaultsForWhatItDoesNot) {
  InConfig config;
  auto read = [&](const std::string& text) {
    config.Write(text);
    return platform::ReadPlayerSettings();
  };
  const PlayerSettings defaults;
  EXPECT_TRUE(defaults.Effects && defaults.Music && !defaults.Mute && !defaults.Classic);
  // Has to come before the first call of read, which makes the file.
  EXPECT_EQ(platform::ReadPlayerSettings(), defaults) << "no file: everything on, full volume";
  EXPECT_EQ(read(""), defaults);
  EXPECT_EQ(read("[GEN]\nSPEED=2\n"), defaults) << "the speed alone changes nothing";

  PlayerSettings off = defaults;
  off.Effects = off.Music = false;
  // SOUND is the Effects switch and MIDI the Music one. A missing key leaves its switch on, but a
  // key with any value other than ON turns it off, so "yes" does not fall back to the default.
  EXPECT_EQ(read("[GEN]\nSOUND=OFF\nMIDI=OFF\n"), off);
  EXPECT_EQ(read("[GEN]\nSOUND=on\nMIDI=yes\n"), off) << "only ON is on, letter for letter";

  struct Volume {
    const char* text;
    int expect;
  };
  // Numbers are held to 0 to 100 (250 gives 100, -3 gives 0) and a fraction is rounded, 55.5 to
  // 56. Text that is no number gives the default of 100, not silence.
  for (const Volume& v : {Volume{"40", 40}, Volume{"0", 0}, Volume{"100", 100}, Volume{"250", 100}, Volume{"-3", 0},
                          Volume{"loud", 100}, Volume{"", 100}, Volume{"55.5", 56}}) {
    SCOPED_TRACE(v.text);
    const PlayerSettings s = read(std::string("[GEN]\nMUSICVOLUME=") + v.text + "\nEFFECTSVOLUME=" + v.text + "\n");
    EXPECT_EQ(s.MusicVolume, v.expect);
    EXPECT_EQ(s.EffectsVolume, v.expect);
  }
  const PlayerSettings s = read("[GEN]\nMUTE=ON\nCLASSIC=ON\nFULLSCREEN=ON\n");
  EXPECT_TRUE(s.Mute && s.Classic && s.FullScreen);
}

TEST(PlayerSettings, AWriteKeepsEverythingAndWhatElseTheFileHolds) {
  InConfig config;
  config.Write("; mine\n[GEN]\nSPEED=4\n[OTHER]\nKEY=value\n");
  // Every field set here differs from its default, so one lost on the way to the file or back
  // fails the comparison. Music is left on, and MIDI=ON below shows that a setting at its default
  // is written too.
  PlayerSettings s;
  s.Effects = false;
  s.MusicVolume = 35;
  s.EffectsVolume = 80;
  s.Mute = true;
  s.Classic = true;
  s.FullScreen = true;
  std::string why;
  ASSERT_TRUE(platform::WritePlayerSettings(s, &why)) << why;
  EXPECT_EQ(platform::ReadPlayerSettings(), s);
  const std::string text = config.Text();
  for (const char* kept : {"; mine", "SPEED=4", "[OTHER]", "KEY=value", "SOUND=OFF", "MIDI=ON", "MUSICVOLUME=35"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
}

TEST(PlayerSettings, AFailedWriteSaysWhyAndLeavesNothingHalfWritten) {
  std::string why;
  {
    InConfig config;
    // A folder under the file's name stops the write for every user, where read-only permissions
    // would not stop root.
    std::filesystem::create_directories(config.dir.File("varnok/settings.ini"));  // a folder where the file belongs
    EXPECT_FALSE(platform::WritePlayerSettings(PlayerSettings{}, &why));
    EXPECT_FALSE(why.empty());
    // A write that cleared the way before it was sure of success would have removed the folder.
    EXPECT_TRUE(std::filesystem::is_directory(config.dir.File("varnok/settings.ini")));
  }
  EnvironmentValue xdg("XDG_CONFIG_HOME", std::nullopt);
  EnvironmentValue home("HOME", std::nullopt);
  // The first failure filled this, and the old text would let the last check pass by itself.
  why.clear();
  EXPECT_FALSE(platform::WritePlayerSettings(PlayerSettings{}, &why)) << "no home to write to";
  EXPECT_FALSE(why.empty());
}

TEST(PlayerSettings, LevelsFollowTheVolumesTheSwitchesAndMute) {
  struct Case {
    const char* name;
    PlayerSettings s;
    double music, effects;
  };
  auto with = [](auto change) {
    PlayerSettings s;
    change(s);
    return s;
  };
  // The level does not run straight with the volume: 50 gives 0.25, and 20 * log10(0.25) is about
  // -12 dB. The last row shows that LevelsFor holds the range itself, 300 counting as 100 and -20
  // as 0, without relying on the limits a read applies.
  const Case cases[] = {
      {"as made", PlayerSettings{}, 1.0, 1.0},
      {"half volume is 12 dB down", with([](PlayerSettings& s) { s.MusicVolume = s.EffectsVolume = 50; }), 0.25, 0.25},
      {"music off", with([](PlayerSettings& s) { s.Music = false; }), 0.0, 1.0},
      {"effects off", with([](PlayerSettings& s) { s.Effects = false; }), 1.0, 0.0},
      {"mute", with([](PlayerSettings& s) { s.Mute = true; }), 0.0, 0.0},
      {"classic: as made, without ducking", with([](PlayerSettings& s) { s.Classic = true; }), 1.0, 1.0},
      {"volume 0", with([](PlayerSettings& s) { s.MusicVolume = 0; }), 0.0, 1.0},
      {"out of range", with([](PlayerSettings& s) { s.MusicVolume = 300, s.EffectsVolume = -20; }), 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::MixLevels l = platform::LevelsFor(c.s);
    EXPECT_DOUBLE_EQ(l.Music, c.music);
    EXPECT_DOUBLE_EQ(l.Effects, c.effects);
    // Worked out from the row's own settings, so ducking is also checked where music, effects or
    // both are silent.
    EXPECT_EQ(l.Ducking, !c.s.Classic);
  }
}

TEST(PlayerSettings, SettingThemAppliesThemAtOnce) {
  std::vector<PlayerSettings> applied;
  // The applier keeps a reference to the local vector, so it must be taken away before the test
  // returns; a later change of settings would otherwise write into a dead object.
  platform::SetPlayerSettingsApplier([&](const PlayerSettings& s) { applied.push_back(s); });
  PlayerSettings s;
  s.Mute = true;
  platform::SetPlayerSettings(s);
  EXPECT_EQ(platform::CurrentPlayerSettings(), s);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(applied[0].Mute);
  platform::SetPlayerSettingsApplier(nullptr);
  // With no applier the settings in force still change, but nothing is called and the count stays
  // at 1.
  platform::SetPlayerSettings(PlayerSettings{});
  EXPECT_EQ(applied.size(), 1u);
  EXPECT_EQ(platform::CurrentPlayerSettings(), PlayerSettings{});
}

// The full-screen keys keep the choice on what the file holds; a file that
// cannot take it leaves the choice in force for the run.
TEST(PlayerSettings, TheFullScreenChoiceIsKeptOnTheFileAndHoldsWhenItCannotBe) {
  {
    InConfig config;
    // Full screen is already off by default, so this asks for no change.
    platform::KeepFullScreen(false);
    EXPECT_FALSE(std::filesystem::exists(config.dir.File("varnok/settings.ini"))) << "nothing to change, nothing made";
    config.Write("[GEN]\nMUTE=ON\nZOOM=3\nSPEED=2\n");
    // Mute is on only in the file, so finding it in force afterwards proves that the file was read
    // again before the choice was added to it.
    platform::KeepFullScreen(true);
    EXPECT_TRUE(platform::CurrentPlayerSettings().FullScreen);
    EXPECT_TRUE(platform::CurrentPlayerSettings().Mute) << "the rest as the file has it";
    const std::string text = config.Text();
    for (const char* kept : {"MUTE=ON", "ZOOM=3", "SPEED=2", "FULLSCREEN=ON"})
      EXPECT_NE(text.find(kept), std::string::npos) << kept;
    platform::KeepFullScreen(false);
    // Reads the file rather than the settings in force, to show that turning full screen off is
    // saved as well.
    EXPECT_FALSE(platform::ReadPlayerSettings().FullScreen);
  }
  {
    InConfig config;
    std::filesystem::create_directories(config.dir.File("varnok/settings.ini"));  // a folder where the file belongs
    // The save cannot succeed here, yet the choice must still take effect.
    platform::KeepFullScreen(true);
    EXPECT_TRUE(platform::CurrentPlayerSettings().FullScreen);
    EXPECT_TRUE(std::filesystem::is_directory(config.dir.File("varnok/settings.ini")));
  }
  platform::SetPlayerSettings(PlayerSettings{});
}

}  // namespace
