// The services scope: what it installs, and what it puts back.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/bitmap.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/music.h"
#include "platform/navigation.h"
#include "platform/seams.h"
#include "platform/sound.h"

namespace {

// Gives fixed answers, so that a reply of "typed" through platform::UserDialogs() proves the call
// reached this object.
struct Dialogs : platform::Dialogs {
  platform::MsgResult Message(const std::string&, const std::string&, platform::MsgIcon, platform::MsgButtons) override {
    return platform::MsgResult::Yes;
  }
  std::string Input(const std::string&, const std::string&, const std::string&) override { return "typed"; }
};
// This and the three services below do nothing, because the tests compare only their addresses.
struct Sound : platform::SoundOutput {
  void PlayWave(const std::string&, const std::string&) override {}
};
struct Music : platform::MusicControl {
  void PlayMidi(const std::string&, bool) override {}
  void ReplayMidi() override {}
  void CloseMidi() override {}
};
struct Text : platform::TextPainter {
  void TextOut(platform::Bitmap&, int, int, const std::string&, const platform::FontSpec&, uint32_t) override {}
};
struct Nav : platform::Navigator {
  void ShowIntro() override {}
  void ShowLoad() override {}
  void ShowLevel() override {}
  void ShowEditor() override {}
  void ShowPlayerOptions() override {}
};

// Which object each service is at one moment.
struct Installed {
  // These initialisers run whenever an Installed is made, so each object is a snapshot of the
  // services at that moment and does not follow later changes.
  platform::Dialogs* dialogs = &platform::UserDialogs();
  platform::SoundOutput* sound = &platform::Sound();
  platform::MusicControl* music = &platform::Music();
  platform::Clock* clock = &platform::GameClock();
  platform::TextPainter* text = &platform::Text();
  std::string folder = platform::ProgramFolder();
  platform::Navigator* nav = &platform::Navigation();
  // Compares the services by address and the folder by its text.
  bool operator==(const Installed&) const = default;
};

TEST(ServiceScope, InstallsEveryServiceAndPutsBackWhatWasThere) {
  // Must be taken before the scope exists, as it is the state the end of the test compares with.
  const Installed before;
  Dialogs dialogs;
  Sound sound;
  Music music;
  platform::ManualClock clock(5);
  Text text;
  Nav nav;
  {
    // The block ends the scope while the six service objects above are still alive, so no service
    // is left pointing at a destroyed one.
    const platform::ServiceScope scope({.dialogs = &dialogs, .sound = &sound, .music = &music, .clock = &clock,
                                        .text = &text, .programFolder = "/tmp/elsewhere", .navigation = &nav});
    const Installed now;
    EXPECT_EQ(now.dialogs, &dialogs);
    EXPECT_EQ(now.sound, &sound);
    EXPECT_EQ(now.music, &music);
    EXPECT_EQ(now.clock, &clock);
    EXPECT_EQ(now.text, &text);
    EXPECT_EQ(now.folder, "/tmp/elsewhere");
    EXPECT_EQ(now.nav, &nav);
    EXPECT_EQ(platform::UserDialogs().Input("", "", ""), "typed");
    // The 5 given to the clock above comes back through the installed service.
    EXPECT_EQ(platform::GameClock().NowMs(), 5);
  }
  EXPECT_TRUE(Installed() == before);
}

TEST(ServiceScope, AnInnerScopeReplacesOnlyWhatItNamesAndRestoresTheOuterOnes) {
  const Installed before;
  Dialogs outerDialogs, innerDialogs;
  Sound outerSound;
  // Navigation is named by neither scope, so it has to stay what it was before both.
  const platform::ServiceScope outer({.dialogs = &outerDialogs, .sound = &outerSound, .programFolder = "/outer"});
  {
    const platform::ServiceScope inner({.dialogs = &innerDialogs});
    EXPECT_EQ(&platform::UserDialogs(), &innerDialogs);
    EXPECT_EQ(&platform::Sound(), &outerSound);
    EXPECT_EQ(platform::ProgramFolder(), "/outer");
    EXPECT_EQ(&platform::Navigation(), before.nav);
  }
  // The inner scope puts back what it found, which is the outer scope's dialogs and not the ones
  // from before the test.
  EXPECT_EQ(&platform::UserDialogs(), &outerDialogs);
  EXPECT_EQ(&platform::Sound(), &outerSound);
  EXPECT_EQ(platform::ProgramFolder(), "/outer");
}

TEST(ServiceScope, LeavingEarlyLeavesNothingPointingAtTheDeadObjects) {
  const Installed before;
  auto leaveEarly = [] {
    Dialogs dialogs;
    Music music;
    // Declared last, so unwinding destroys it first, and the old services return while dialogs and
    // music still exist.
    const platform::ServiceScope scope({.dialogs = &dialogs, .music = &music});
    throw std::runtime_error("early");
  };
  EXPECT_THROW(leaveEarly(), std::runtime_error);
  // Only addresses and the folder text are compared here, and no service is called.
  EXPECT_TRUE(Installed() == before);
}

}  // namespace
