// A profile file read under its folder's lock (ProfileFile::Locked, as the
// editor's save reads the level): the lock is held from the read to the first
// save that succeeds, so no other writer saves in between, and the save writes
// what the same writes give without the lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/profile.h"
#include "support/temp_folder.h"

namespace {

using platform::ProfileFile;

// True while some writer holds the folder's lock (flock locks of two opens
// of the folder exclude each other, also within one process).
bool FolderLocked(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return locked;
}

void WriteSome(ProfileFile& f) {
  f.Write("GEN", "NAME", "Barn Dance");
  f.Write("GEN", "next", "level3.ini");
  f.Write("SPRITE1", "LEFT", "  40");
  f.Write("BG31", "TYPE", "N");
}

TEST(LockedProfileFile, SavesWhatTheSameWritesGiveWithoutTheLock) {
  const struct {
    const char* what;
    const char* written;  // the name the file is written under ("" for none)
    const char* opened;   // the name it is opened by
    std::string before;
  } cases[] = {
      {"no file yet", "", "level.ini", ""},
      {"a file with other lines", "level.ini", "level.ini",
       "; made by hand\n[GEN]\nNAME=Old\nNEXT=level2.ini\n\n[NOTES]\nA=1"},
      {"the same name in another case", "LEVEL.INI", "level.ini", "[gen]\r\nname=Old\r\n"},
      {"the values already so", "level.ini", "level.ini",
       "[GEN]\r\nNAME=Barn Dance\r\nnext=level3.ini\r\n[SPRITE1]\r\nLEFT=40\r\n[BG31]\r\nTYPE=N\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder plain, locked;
    for (const TempFolder* t : {&plain, &locked})
      if (*c.written) t->Write(c.written, c.before);
    std::string readBefore;
    {
      ProfileFile f(plain.File(c.opened));
      readBefore = f.Read("GEN", "NAME");
      WriteSome(f);
      ASSERT_TRUE(f.Save()) << f.SaveError();
    }
    {
      ProfileFile f(locked.File(c.opened), ProfileFile::Values::Cut, ProfileFile::Locked{});
      EXPECT_EQ(f.Read("GEN", "NAME"), readBefore) << "read as without the lock";
      WriteSome(f);
      EXPECT_TRUE(FolderLocked(locked.Path())) << "locked from the read to the save";
      ASSERT_TRUE(f.Save()) << f.SaveError();
      EXPECT_FALSE(FolderLocked(locked.Path())) << "free once saved";
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(plain.Path())) names.push_back(e.path().filename());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(locked.Read(names[0]), plain.Read(names[0]));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked.Path()), {}), 1);
  }
}

TEST(LockedProfileFile, AFailedSaveKeepsTheLockUntilItIsDroppedAndTheOldFileStays) {
  TempFolder tmp;
  tmp.Write("level.ini", "[GEN]\r\nNAME=Old\r\n");
  chmod(tmp.File("level.ini").c_str(), 0444);
  {
    ProfileFile f(tmp.File("level.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    f.Write("GEN", "NAME", "New");
    EXPECT_FALSE(f.Save());
    EXPECT_EQ(f.SaveError(), "the file is read-only");
    EXPECT_TRUE(FolderLocked(tmp.Path())) << "a second try saves under the same lock";
  }
  EXPECT_FALSE(FolderLocked(tmp.Path()));
  EXPECT_EQ(tmp.Read("level.ini"), "[GEN]\r\nNAME=Old\r\n");
}

// The lock is on the folder the save writes into: the name's own folder, or
// for a link into the program folder that folder.
TEST(LockedProfileFile, TheLockIsOnTheFolderTheSaveWritesInto) {
  TempFolder program(true), own;
  program.Write("real.ini", "[GEN]\r\nNAME=Old\r\n");
  std::filesystem::create_symlink(program.File("real.ini"), own.File("link.ini"));
  {
    ProfileFile f(own.File("link.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    EXPECT_TRUE(FolderLocked(program.Path()));
    EXPECT_FALSE(FolderLocked(own.Path()));
    f.Write("GEN", "NAME", "New");
    ASSERT_TRUE(f.Save());
    EXPECT_FALSE(FolderLocked(program.Path()));
  }
  EXPECT_EQ(program.Read("real.ini"), "[GEN]\r\nNAME=New\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(own.File("link.ini")));
  {
    ProfileFile f(own.File("new.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    EXPECT_TRUE(FolderLocked(own.Path()));
    EXPECT_FALSE(FolderLocked(program.Path()));
    f.Write("GEN", "NAME", "Made");
    ASSERT_TRUE(f.Save());
  }
  EXPECT_EQ(own.Read("new.ini"), "[GEN]\r\nNAME=Made\r\n");
  // A missing name that the folder holds in another case is that file.
  own.Write("CASE.INI", "[GEN]\r\nNAME=Old\r\n");
  {
    ProfileFile f(own.File("case.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    EXPECT_TRUE(FolderLocked(own.Path()));
    f.Write("GEN", "NAME", "Case");
    ASSERT_TRUE(f.Save());
  }
  EXPECT_EQ(own.Read("CASE.INI"), "[GEN]\r\nNAME=Case\r\n");
  EXPECT_FALSE(std::filesystem::exists(own.File("case.ini")));
}

TEST(LockedProfileFile, AnotherWriterOfTheFolderWaitsAndItsWriteIsKept) {
  TempFolder tmp;
  tmp.Write("level.ini", "[GEN]\r\nNAME=Old\r\n");
  std::thread other;
  {
    ProfileFile f(tmp.File("level.ini"), ProfileFile::Values::Cut, ProfileFile::Locked{});
    f.Write("GEN", "NAME", "New");
    // A write of another key by a writer of its own, which waits for the lock.
    other = std::thread([&] { platform::ProfileWrite("GEN", "NEXT", "end", tmp.File("level.ini")); });
    ASSERT_TRUE(f.Save());
  }
  other.join();
  EXPECT_EQ(platform::ProfileRead("GEN", "NAME", tmp.File("level.ini")), "New");
  EXPECT_EQ(platform::ProfileRead("GEN", "NEXT", tmp.File("level.ini")), "end");
}

}  // namespace
