#pragma once
// A level window on a virtual clock over a fresh program folder, with every
// seam it reaches faked.
#include "level/catalogue.h"
#include "platform/clock.h"
#include "play/ui/frmLVL.h"
#include "support/fake_seams.h"
#include "support/play_harness.h"
#include "support/temp_folder.h"

struct LevelWindowRig {
  // The application is there before the window is made.
  struct AppFirst {
    AppFirst() { playtest::App(); }
  } app;
  TempFolder folder{true};
  FakeSound sound;
  FakeMusic music;
  FakeDialogs dialogs;
  FakeNavigator nav;
  Catalogue pictures = MakeTestCatalogue();
  platform::ManualClock clock{1000};
  frmLVL w{pictures, clock, nav};
};
