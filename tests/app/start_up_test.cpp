#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "app/start_up.h"
#include "level/catalogue.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// A program folder whose pictures are the real ones, less or worse one file.
void CopyPictures(const TempFolder& to) {
  std::filesystem::copy(std::string(VARNOK_PROGRAM_DIR) + "/pictures", to.File("pictures"));
}

TEST(StartUp, AllPicturesPresentStartsWithoutAWord) {
  TempFolder folder;
  CopyPictures(folder);
  FakeDialogs dialogs;
  Catalogue pictures;
  EXPECT_TRUE(LoadPicturesOrSayWhich(pictures, folder.Path()));
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(StartUp, AMissingOrDamagedPictureIsNamedAndStopsTheStart) {
  // The program starts its load ahead, before the window system; the folder's
  // own load and that one say the same.
  for (bool startedAhead : {false, true}) {
    for (bool damaged : {false, true}) {
      const std::string which = std::string(startedAhead ? "ahead, " : "") + (damaged ? "damaged" : "missing");
      TempFolder folder;
      CopyPictures(folder);
      const std::string victim = folder.File("pictures/bg01.png");
      if (damaged) folder.Write("pictures/bg01.png", "not a picture");
      else std::filesystem::remove(victim);
      FakeDialogs dialogs;
      Catalogue pictures;
      const bool started =
          startedAhead ? LoadPicturesOrSayWhich(pictures, *StartPictureLoad(folder.Path()))
                       : LoadPicturesOrSayWhich(pictures, folder.Path());
      EXPECT_FALSE(started) << which;
      ASSERT_EQ(dialogs.Messages.size(), 1u) << which;
      EXPECT_EQ(dialogs.Messages[0].Text, "A picture of the game is missing or damaged:\n" + victim) << which;
      EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::Error) << which;
      // Nothing of a load that failed is there to be drawn.
      EXPECT_EQ(pictures.Scene(ScenePicture::Tree), nullptr) << which;
      EXPECT_EQ(pictures.Picture(PictureSet::Sprite, 0), nullptr) << which;
    }
  }
}

TEST(StartUp, WorkBesideTheStartIsDoneByTheTimeItIsWaitedFor) {
  std::atomic<int> done{0};
  {
    BackgroundWork a([&] { ++done; });
    BackgroundWork b([&] { ++done; });
    a.Wait();
    a.Wait();  // waiting twice is harmless
    EXPECT_GE(done, 1);
  }
  EXPECT_EQ(done, 2) << "the rest is waited for when the work goes";
}

}  // namespace
