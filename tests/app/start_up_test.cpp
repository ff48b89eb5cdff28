#include <gtest/gtest.h>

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
  for (bool damaged : {false, true}) {
    TempFolder folder;
    CopyPictures(folder);
    const std::string victim = folder.File("pictures/bg01.png");
    if (damaged) folder.Write("pictures/bg01.png", "not a picture");
    else std::filesystem::remove(victim);
    FakeDialogs dialogs;
    Catalogue pictures;
    EXPECT_FALSE(LoadPicturesOrSayWhich(pictures, folder.Path())) << damaged;
    ASSERT_EQ(dialogs.Messages.size(), 1u) << damaged;
    EXPECT_NE(dialogs.Messages[0].Text.find("bg01.png"), std::string::npos) << dialogs.Messages[0].Text;
    EXPECT_EQ(dialogs.Messages[0].Icon, platform::MsgIcon::Error);
  }
}

}  // namespace
