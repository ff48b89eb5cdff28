// The File menu's helpers: names of the program folder's files and the
// extension a typed name gets.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/level_files.h"
#include "support/temp_folder.h"

namespace {

// The dot in my.dir belongs to a folder, so my.dir/farm still gets .ini, while farm.txt keeps its
// own extension and a bare .ini is not doubled.
TEST(LevelFiles, ANameWithoutExtensionGetsIni) {
  struct Case { const char* typed; const char* name; };
  const Case cases[] = {{"farm", "farm.ini"},       {"farm.ini", "farm.ini"}, {"farm.txt", "farm.txt"},
                        {"my.dir/farm", "my.dir/farm.ini"}, {"my level", "my level.ini"}, {".ini", ".ini"}};
  for (const Case& c : cases) EXPECT_EQ(WithLevelExtension(c.typed), c.name) << c.typed;
}

TEST(LevelFiles, OffersTheFilesOfTheProgramFolderInAnyCaseButNotTheSettings) {
  TempFolder folder{true};
  for (const char* f : {"b.ini", "a.ini", "settings.ini", "tune.mid", "notes.txt", "C.INI", "Old.Mid", "x.midi", ".ini", "Settings.INI"})
    folder.Write(f, "");
  std::filesystem::create_directory(folder.File("dir.ini"));
  // Capitals sort before small letters, so C.INI comes ahead of a.ini. The folder dir.ini, the
  // bare .ini and both spellings of the settings file are left out.
  EXPECT_EQ(ProgramFiles(".ini"), (std::vector<std::string>{"C.INI", "a.ini", "b.ini"}));
  EXPECT_EQ(ProgramFiles(".mid"), (std::vector<std::string>{"Old.Mid", "tune.mid"}));
}

}  // namespace
