/*
 * Turns one input into a per-user folder with a single entry in it, then drives the game's own
 * file code against that entry. The kind of entry and a short plan of writes are drawn first, and
 * the bytes left over become the file. Before each write the known names are read into a map, and
 * after the save the file is compared with it, so each step is judged against what the step before
 * left. An entry that is not the player's own must refuse the save.
 */
#include "harness/user_files_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "harness/data_provider.h"
#include "level/progress.h"
#include "platform/files.h"
#include "platform/player_settings.h"
#include "platform/profile.h"
#include "platform/user_files.h"

namespace fuzz::user_detail {

using Pair = std::pair<std::string, std::string>;

inline const char* const kFiles[] = {"display.ini", "progress.ini", "settings.ini"};
// The names the game reads and writes in them, and a few others a player may keep.
inline const Pair kNames[] = {{"display", "zoom"},    {"CAMPAIGN", "FURTHEST"}, {"GEN", "SOUND"},
                              {"GEN", "MIDI"},        {"GEN", "MUSICVOLUME"},   {"GEN", "MUTE"},
                              {"BEST level1.ini", "MEDAL"}, {"mine", "note"},    {"GEN", "SPEED"}};
inline const char kValueChars[] = "0123456789ONOFFlevel.ini ;=[]\t\"'-";

enum class Entry { Regular, Missing, Folder, Pipe, LinkOut, TooLarge };

// Draws up to 12 characters, fewer when the input runs out. The index range is inclusive and
// sizeof counts the closing zero, so for the 33 characters the last index is 34 - 2 = 32. No line
// break is among them, so a value is always one line.
std::string DrawValue(Bytes& in) {
  const size_t len = in.ConsumeIntegralInRange<size_t>(0, 12);
  std::string v;
  for (size_t i = 0; i < len && in.remaining_bytes() > 0; ++i)
    v += kValueChars[in.ConsumeIntegralInRange<size_t>(0, sizeof kValueChars - 2)];
  return v;
}

// A fresh per-user folder for each input, with its one entry.
void Clear(const std::string& folder) {
  for (const std::string& n : ListFolder(folder)) {
    const std::string p = folder + "/" + n;
    // rmdir takes an empty folder and fails on a file, pipe or link, which unlink then removes; a
    // link goes itself, not the file it leads to.
    if (rmdir(p.c_str()) != 0) unlink(p.c_str());
  }
}

// The readers the game runs on the file: whatever it holds, they answer.
void RunTheGamesReaders() {
  const platform::UserFile display("display.ini");
  const std::string zoom = display.Read("display", "zoom");
  if (zoom.size() > platform::kProfileValueMax) Fail("the zoom read " + std::to_string(zoom.size()) + " bytes");
  // The names accepted here follow the NEXT chain that RunUserFileInput writes; change the two
  // together.
  const std::string furthest = FurthestCampaignLevel();
  if (!furthest.empty() && furthest != "level2.ini" && furthest != "level3.ini")
    Fail("the furthest level is " + Show(furthest) + ", no level of the campaign after the first");
  (void)BestOf("level1.ini");
  const platform::PlayerSettings s = platform::ReadPlayerSettings();
  if (s.MusicVolume < 0 || s.MusicVolume > 100 || s.EffectsVolume < 0 || s.EffectsVolume > 100)
    Fail("a volume read outside 0 to 100");
}

}  // namespace fuzz::user_detail

namespace fuzz {

void RunUserFileInput(const uint8_t* data, size_t size, const std::string& dir) {
  using namespace user_detail;
  Bytes in(data, size);
  // The program folder holds a campaign of three levels, for the progress.
  const std::string program = dir + "/program";
  // level3.ini is written last, so finding it means all three are there from an earlier input.
  if (access((program + "/level3.ini").c_str(), F_OK) != 0) {
    mkdir(program.c_str(), 0700);
    WriteFile(program + "/level1.ini", "[GEN]\nNEXT=level2.ini\n");
    WriteFile(program + "/level2.ini", "[GEN]\nNEXT=level3.ini\n");
    WriteFile(program + "/level3.ini", "[GEN]\nNEXT=end\n");
  }
  platform::SetProgramFolder(program);
  const std::string config = dir + "/config", folder = config + "/varnok", outside = dir + "/outside";
  mkdir(config.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  mkdir(outside.c_str(), 0700);
  Clear(folder);
  Clear(outside);
  // The checks look in folder while UserFile works from this variable, so both must lead to the
  // same place.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // Problems are said once for each text, so one remembered from the last input would stay silent
  // here.
  platform::ForgetUserFileProblems();
  std::vector<std::string> said;
  // The hook refers to said, a local of this call, so it must be off before the function returns.
  platform::SetUserFileProblemHook([&said](const std::string& t) { said.push_back(t); });

  const std::string name = kFiles[in.ConsumeIntegralInRange<size_t>(0, 2)];
  const int pick = in.ConsumeIntegralInRange<int>(0, 15);
  // Of the 16 values, 0 to 9 give a regular file, 10 to 13 one kind each, and 14 and 15 both a
  // file too large.
  const Entry entry = pick < 10   ? Entry::Regular
                      : pick == 10 ? Entry::Missing
                      : pick == 11 ? Entry::Folder
                      : pick == 12 ? Entry::Pipe
                      : pick == 13 ? Entry::LinkOut
                                   : Entry::TooLarge;
  struct Write {
    Pair name;
    std::string value;
  };
  std::vector<Write> plan;
  const int steps = in.ConsumeIntegralInRange<int>(1, 6);
  for (int i = 0; i < steps && in.remaining_bytes() > 0; ++i)
    plan.push_back({kNames[in.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)], DrawValue(in)});
  std::string bytes = in.ConsumeRemainingBytesAsString();

  const std::string path = folder + "/" + name;
  switch (entry) {
    case Entry::Regular: WriteFile(path, bytes); break;
    case Entry::Missing: break;
    case Entry::Folder: mkdir(path.c_str(), 0700); break;
    // Nobody holds the other end, so a reader that opened this pipe and waited would hang the run.
    case Entry::Pipe: mkfifo(path.c_str(), 0600); break;
    case Entry::LinkOut:
      WriteFile(outside + "/theirs.ini", bytes);
      symlink((outside + "/theirs.ini").c_str(), path.c_str());
      break;
    case Entry::TooLarge:
      // One byte over the limit whatever the input's length: a short one is padded, a longer one
      // cut. bytes keeps the new size for the check after each save.
      bytes.resize(static_cast<size_t>(platform::kMaxProfileFileBytes) + 1, ';');
      WriteFile(path, bytes);
      break;
  }
  // A missing file counts as the player's own, since the first save has to create it.
  const bool ours = entry == Entry::Regular || entry == Entry::Missing;

  RunTheGamesReaders();
  for (const Write& w : plan) {
    std::map<Pair, std::string> before;
    const platform::ProfileFile was(path);
    for (const Pair& p : kNames) before[p] = was.Read(p.first, p.second);
    said.clear();
    platform::UserFile file(name);
    if (!file.Write(w.name.first, w.name.second, w.value)) Fail("a write of " + Show(w.name.second) + " was refused");
    const bool saved = file.Save();
    if (!ours) {
      if (saved) Fail("a save went into what is no file of the player's");
      // A problem already said does not reach the hook again, so from the second write on the last
      // problem kept stands in for it.
      if (said.empty() && platform::LastUserFileProblem().empty()) Fail("a failed save was not said");
      if (entry == Entry::LinkOut && ReadFile(outside + "/theirs.ini") != bytes)
        Fail("a save went through a link out of the folder");
      if (entry == Entry::TooLarge && ReadFile(path).size() != bytes.size()) Fail("a file too large was changed");
      continue;
    }
    if (!saved) Fail("a save into a small regular file failed: " + file.Error());
    // The folder was emptied and holds one drawn name, so a second entry can only be something the
    // save left behind.
    if (ListFolder(folder).size() != 1) Fail("a save left " + std::to_string(ListFolder(folder).size()) + " files");
    const platform::ProfileFile now(path);
    // What was written reads back as the reader gives it: one line, trimmed, one pair of quotes gone.
    const std::string back = now.Read(w.name.first, w.name.second);
    // The expected value takes the same way through writer and reader, alone under S and K, so
    // trimming and quotes fall alike on both sides. Its file lies in dir, outside folder, and is
    // not counted with the player's files.
    platform::ProfileFile alone;
    alone.Write("S", "K", w.value);
    const std::string aloneText = alone.Text();
    const std::string tmp = dir + "/alone.ini";
    WriteFile(tmp, aloneText);
    const std::string want = platform::ProfileFile(tmp).Read("S", "K");
    unlink(tmp.c_str());
    if (back != want) Fail("wrote " + Show(w.value) + ", read back " + Show(back) + ", not " + Show(want));
    for (const Pair& p : kNames) {
      if (p == w.name) continue;
      if (now.Read(p.first, p.second) != before[p])
        Fail("saving " + Show(w.name.second) + " changed " + Show(p.second) + " from " + Show(before[p]));
    }
    const std::string written = ReadFile(path);
    platform::UserFile again(name);
    again.Write(w.name.first, w.name.second, w.value);
    if (!again.Save() || ReadFile(path) != written) Fail("saving the same value again changed the file");
    // said was emptied before this step's first write, so this covers both saves.
    if (!said.empty()) Fail("a save that was made said " + Show(said.front()));
  }
  // The campaign's own write keeps the rest of its file too.
  if (name == "progress.ini") {
    // Read anew, since the plan's writes may have changed the file.
    std::map<Pair, std::string> before;
    const platform::ProfileFile was(path);
    for (const Pair& p : kNames) before[p] = was.Read(p.first, p.second);
    // A link out of the folder is read, not written through: progress it
    // already shows is kept without a write; any other is refused.
    const bool shown = FurthestCampaignLevel() == "level3.ini";
    const std::string theirs = ReadFile(outside + "/theirs.ini");
    const bool kept = RecordCampaignLevel("level3.ini");
    if (ours && !kept) Fail("the campaign's progress could not be kept in a small regular file");
    if (!ours && kept && !shown) Fail("the campaign's progress went into what is no file of the player's");
    if (entry == Entry::LinkOut && ReadFile(outside + "/theirs.ini") != theirs)
      Fail("the campaign's progress went through a link out of the folder");
    if (ours) {
      const platform::ProfileFile now(path);
      if (now.Read("CAMPAIGN", "FURTHEST") != "level3.ini") Fail("the furthest level did not read back");
      for (const Pair& p : kNames)
        if (p != Pair{"CAMPAIGN", "FURTHEST"} && now.Read(p.first, p.second) != before[p])
          Fail("keeping the progress changed " + Show(p.second));
    }
  }
  RunTheGamesReaders();
  platform::SetUserFileProblemHook(nullptr);
}

}  // namespace fuzz
