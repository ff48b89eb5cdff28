// The editor and the player's own levels folder: Open and Save list it beside
// the program folder, and a new level goes there when the program folder
// cannot be written to (an installed game), with a word on where it went.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/editor_model.h"
#include "editor/level_files.h"
#include "platform/files.h"
#include "support/data_home.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder nobody may write into while it lives: read-only, and for a user
// the permissions do not stop (root), immutable where the file system allows.
class Unwritable {
 public:
  explicit Unwritable(std::string folder) : folder_(std::move(folder)) {
    chmod(folder_.c_str(), 0555);
    if (access(folder_.c_str(), W_OK) == 0) SetImmutable(true);
    held_ = access(folder_.c_str(), W_OK) != 0;
  }
  ~Unwritable() {
    SetImmutable(false);
    chmod(folder_.c_str(), 0755);
  }
  bool Held() const { return held_; }

 private:
  void SetImmutable(bool on) {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
  std::string folder_;
  bool held_ = false;
};

class OwnLevelsInTheEditor : public ::testing::Test {
 protected:
  OwnLevelsInTheEditor() {
    program.Write("level1.ini", "[GEN]\r\nNAME=Campaign\r\nNEXT=end\r\n");
    model.LoadCanvas();
    model.Palette.txtNextLVL = "end";
  }
  // Save As with name typed; the warning that no raider is placed is answered Yes.
  bool SaveAs(const std::string& name) {
    dialogs.Answers.push_back(platform::MsgResult::Yes);
    dialogs.Inputs.push_back(name);
    return SaveLevelAsAsked(model);
  }

  TempFolder program{true};
  DataHome data;
  FakeDialogs dialogs;
  EditorModel model;
};

TEST_F(OwnLevelsInTheEditor, ANewLevelGoesAmongThePlayersOwnWhenTheProgramFolderCannotBeWritten) {
  const Unwritable locked(program.Path());
  if (!locked.Held()) GTEST_SKIP() << "no way to keep this user from writing into a folder here";
  ASSERT_TRUE(SaveAs("mine"));
  const std::string saved = data.Levels() + "/mine.ini";
  EXPECT_TRUE(fs::is_regular_file(saved));
  EXPECT_FALSE(fs::exists(program.File("mine.ini")));
  EXPECT_EQ(model.FileName, saved);
  ASSERT_FALSE(dialogs.Messages.empty());
  EXPECT_EQ(dialogs.Messages.back().Text, "The program folder \"" + program.Path() +
                                              "\" cannot be written to, so the level was saved in your own levels "
                                              "folder: \"" + saved + "\".");
  // Saved again under its name, it stays there, without a word.
  const size_t said = dialogs.Messages.size();
  dialogs.Answers.push_back(platform::MsgResult::Yes);
  EXPECT_TRUE(SaveLevelAsked(model));
  EXPECT_EQ(dialogs.Messages.size(), said + 1);  // the raider warning only
  // A name that climbs out of that folder is refused, and says so.
  EXPECT_FALSE(SaveAs("../escaped"));
  EXPECT_FALSE(fs::exists(data.Levels() + "/../escaped.ini"));
  EXPECT_NE(dialogs.Messages.back().Text.find("so nothing was saved"), std::string::npos);
}

TEST_F(OwnLevelsInTheEditor, AWritableProgramFolderKeepsItsNewLevels) {
  ASSERT_TRUE(SaveAs("mine"));
  EXPECT_TRUE(fs::is_regular_file(program.File("mine.ini")));
  EXPECT_FALSE(fs::exists(data.Levels() + "/mine.ini"));
  EXPECT_EQ(model.FileName, "mine.ini");
}

TEST_F(OwnLevelsInTheEditor, OpenAndSaveListBothFoldersAndOpenTheOneChosen) {
  fs::create_directories(data.Levels());
  platform::ReplaceFileAtomically(data.Levels() + "/mine.ini", "[GEN]\r\nNAME=Mine\r\nNEXT=end\r\n");
  dialogs.Answers.push_back(platform::MsgResult::Yes);  // sure to open
  dialogs.Inputs.push_back("mine.ini  (your levels)   - Mine");
  ASSERT_TRUE(OpenLevelAsked(model));
  ASSERT_EQ(dialogs.Offered.size(), 1u);
  EXPECT_EQ(dialogs.Offered[0],
            (std::vector<std::string>{"level1.ini   - Campaign", "mine.ini  (your levels)   - Mine"}));
  EXPECT_EQ(model.FileName, data.Levels() + "/mine.ini");
  EXPECT_EQ(model.Palette.txtLvlName, "Mine");
  // Save As offers the same files, and a marked one is saved where it lies.
  dialogs.Offered.clear();
  ASSERT_TRUE(SaveAs("mine.ini  (your levels)"));
  EXPECT_EQ(dialogs.Offered[0], (std::vector<std::string>{"level1.ini", "mine.ini  (your levels)"}));
  EXPECT_EQ(model.FileName, data.Levels() + "/mine.ini");
  EXPECT_FALSE(fs::exists(program.File("mine.ini")));
}

// A level among the player's own may name levels and pieces beside it or in
// the program folder, where the game looks for them: only names found in
// neither are warned of.
TEST_F(OwnLevelsInTheEditor, SaveWarnsOnlyOfNamesFoundNeitherBesideTheLevelNorInTheProgramFolder) {
  fs::create_directories(data.Levels());
  platform::ReplaceFileAtomically(data.Levels() + "/two.ini", "[GEN]\r\nNEXT=end\r\n");
  program.Write("farm1.mid", "MThd");
  const struct {
    const char* next;
    const char* midi;
    bool warned;
  } cases[] = {
      {"two.ini", "", false},       // beside it
      {"level1.ini", "", false},    // in the program folder
      {"end", "farm1.mid", false},  // a piece of the program folder
      {"three.ini", "", true},
      {"end", "none.mid", true},
      {"../two.ini", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.next) + " " + c.midi);
    model.Palette.txtNextLVL = c.next;
    model.Palette.txtMidi = c.midi;
    bool warned = false;
    for (const std::string& w : SaveWarnings(model, data.Levels())) warned = warned || w.find("names no file") != std::string::npos;
    EXPECT_EQ(warned, c.warned);
  }
}

}  // namespace
