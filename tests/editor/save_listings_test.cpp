// File > Save lists the level's folder once: the names the level gives for
// NEXT and MIDI are looked up in it (without regard to case when they are not
// there by their very name) and the save then writes into it, all from one
// listing while the folder does not change; a folder that changes is listed
// again.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "editor/editor_model.h"
#include "editor/level_files.h"
#include "platform/files.h"
#include "support/data_home.h"
#include "support/fake_seams.h"
#include "support/temp_folder.h"

namespace {

// The listings of one folder: an open of the folder itself followed by a read
// of it (opened to lock or to sync it, it is not read).
class Listings {
 public:
  explicit Listings(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~Listings() {
    if (fd_ >= 0) close(fd_);
  }
  bool Watching() const { return fd_ >= 0; }
  // The listings since the last call; the events of what is done are queued
  // by the time it returns.
  int Take() {
    int listed = 0;
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
        const auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len != 0) continue;  // a file in the folder
        if ((e->mask & IN_ACCESS) && last_ == IN_OPEN) ++listed;
        last_ = e->mask & (IN_OPEN | IN_ACCESS);
      }
    return listed;
  }

 private:
  int fd_;
  uint32_t last_ = 0;
};

// Waits until the folder's last change is well in the past, as a designer's
// folder is when Save is chosen (a listing of a folder changed in the same
// instant is not kept, since another change could share its time).
void WaitUntilSettled(const std::string& folder) {
  using namespace std::chrono;
  const auto ceiling = steady_clock::now() + seconds(20);
  for (;;) {
    struct stat st{};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    const auto changed = seconds(st.st_ctim.tv_sec) + nanoseconds(st.st_ctim.tv_nsec);
    const auto now = system_clock::now().time_since_epoch();
    if (now - changed > milliseconds(200)) return;
    ASSERT_LT(steady_clock::now(), ceiling) << "the folder's time never fell behind the clock";
    std::this_thread::sleep_for(milliseconds(20));
  }
}

TEST(SaveListings, FileSaveListsTheLevelsFolderOnceWhateverItsNamesFind) {
  const struct {
    const char* what;
    const char* next;
    const char* midi;
    bool asked;  // whether Save asks first about a name that names no file
  } cases[] = {
      {"both names there", "level2.ini", "farm.mid", false},
      {"NEXT there in another case", "LEVEL2.INI", "farm.mid", false},
      {"NEXT missing", "level9.ini", "farm.mid", true},
      {"MIDI missing", "level2.ini", "none.mid", true},
      {"both missing", "level9.ini", "none.mid", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder program{true};
    const DataHome data{true};
    program.Write("level2.ini", "[GEN]\r\nNEXT=end\r\n");
    program.Write("farm.mid", "MThd");
    program.Write("mine.ini", "[GEN]\r\nNAME=Old\r\n");
    EditorModel model;
    model.LoadCanvas();
    model.Palette.txtNextLVL = c.next;
    model.Palette.txtMidi = c.midi;
    model.FileName = "mine.ini";
    FakeDialogs dialogs;  // answers Yes to the question about names and to the one about no raider
    dialogs.Answers = {platform::MsgResult::Yes, platform::MsgResult::Yes};
    Listings listings(program.Path());
    ASSERT_TRUE(listings.Watching());
    WaitUntilSettled(program.Path());
    listings.Take();

    ASSERT_TRUE(SaveLevelAsked(model));
    EXPECT_EQ(listings.Take(), 1);
    EXPECT_NE(program.Read("mine.ini").find("NEXT=" + std::string(c.next)), std::string::npos);
    bool askedAboutNames = false;
    for (const auto& m : dialogs.Messages) askedAboutNames |= m.Text.find("names no file") != std::string::npos;
    EXPECT_EQ(askedAboutNames, c.asked);
  }
}

TEST(SaveListings, AFolderThatChangesIsListedAgainAndAListingIsKeptOnlyWhileOneIsAsked) {
  TempFolder folder;
  folder.Write("level1.ini", "[GEN]\r\n");
  Listings listings(folder.Path());
  ASSERT_TRUE(listings.Watching());
  WaitUntilSettled(folder.Path());
  {
    const platform::FolderListings kept;
    listings.Take();
    EXPECT_FALSE(platform::FindLevelFile("Farm.ini", {folder.Path()}));
    EXPECT_FALSE(platform::FindLevelFile("barn.ini", {folder.Path()}));
    EXPECT_EQ(listings.Take(), 1) << "the second look-up uses the first one's listing";
    folder.Write("FARM.INI", "[GEN]\r\n");
    EXPECT_EQ(platform::FindLevelFile("farm.ini", {folder.Path()}), folder.File("FARM.INI"))
        << "a file made since the listing is found";
    EXPECT_EQ(listings.Take(), 1);
  }
  WaitUntilSettled(folder.Path());
  listings.Take();
  EXPECT_FALSE(platform::FindLevelFile("barn.ini", {folder.Path()}));
  EXPECT_FALSE(platform::FindLevelFile("barn.ini", {folder.Path()}));
  EXPECT_EQ(listings.Take(), 2) << "with none kept, each look-up lists the folder";
}

}  // namespace
