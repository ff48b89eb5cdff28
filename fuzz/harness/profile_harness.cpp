#include "harness/profile_harness.h"

#include "harness/data_provider.h"

#include <sys/stat.h>

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/fuzz_util.h"
#include "platform/profile.h"

namespace fuzz::profile_detail {

using Pair = std::pair<std::string, std::string>;

// Names a program would use: no brackets, "=", line breaks or outer blanks.
inline const char kSaneChars[] = "ABCDEGINPRSTXYZabcegnrstxz0123456789_.- ";
// Anything at all, weighted towards the bytes the format cares about.
inline const char kWildChars[] = "[]=;\"' \t\r\n\f\v\xEF\xBB\xBF\xE9\xFF" "AaBbGEN01";

inline const char* const kSections[] = {"GEN", "SPRITE1", "BG1", "COL1", "gen", "A b"};
inline const char* const kKeys[] = {"NAME", "NEXT", "TYPE", "LEFT", "DESC", "k"};

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

inline std::string DrawFrom(Bytes& in, const char* chars, size_t count, size_t maxLen) {
  const size_t len = in.ConsumeIntegralInRange<size_t>(0, maxLen);
  std::string s;
  for (size_t i = 0; i < len && in.remaining_bytes() > 0; ++i)
    s += chars[in.ConsumeIntegralInRange<size_t>(0, count - 1)];
  return s;
}

inline bool IsSane(const std::string& name) {
  if (name.empty() || IsBlank(name.front()) || IsBlank(name.back())) return false;
  return name.find_first_not_of(kSaneChars) == std::string::npos;
}

// A section or key name: from the pool, sane and new, or wild.
inline std::string DrawName(Bytes& in, const char* const (&pool)[6]) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1: return pool[in.ConsumeIntegralInRange<size_t>(0, 5)];
    case 2: return DrawFrom(in, kSaneChars, sizeof kSaneChars - 1, 8);
    default: {
      std::string s = DrawFrom(in, kWildChars, sizeof kWildChars - 1, 8);
      if (in.ConsumeBool()) s.push_back('\0');
      return s;
    }
  }
}

inline std::string DrawValue(Bytes& in) {
  const bool sane = in.ConsumeBool();
  std::string v = sane ? DrawFrom(in, kSaneChars, sizeof kSaneChars - 1, 24)
                       : DrawFrom(in, kWildChars, sizeof kWildChars - 1, 24);
  // Sometimes a long one, to reach the 254-byte limit.
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
    const size_t times = in.ConsumeIntegralInRange<size_t>(1, 40);
    std::string part = v.empty() ? "x" : v;
    v.clear();
    for (size_t i = 0; i < times; ++i) v += part;
  }
  if (in.ConsumeIntegralInRange<int>(0, 15) == 0) v.push_back('\0');
  return v;
}

inline std::string CheckedRead(const std::string& section, const std::string& key, const std::string& path) {
  std::string v = platform::ProfileRead(section, key, path);
  if (v.size() > platform::kProfileValueMax)
    Fail("read of " + Show(section) + "/" + Show(key) + " gave " + std::to_string(v.size()) +
               " bytes");
  return v;
}

// What a read gives back after value was written, when that can be said
// without reading the file again: nothing when the value is not one line, is
// quoted, holds a NUL or ends in blanks.
inline bool ExpectedReadBack(const std::string& value, std::string& expect) {
  size_t b = 0;
  while (b < value.size() && IsBlank(value[b])) ++b;
  std::string v = value.substr(b);
  if (v.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
  if (!v.empty() && IsBlank(v.back())) return false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return false;
  expect = v.substr(0, platform::kProfileValueMax);
  return true;
}

inline bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace fuzz::profile_detail

namespace fuzz::profile_detail {

inline std::string OtherCase(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    else if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// A folder in dir for as long as it lives, then gone with what it holds.
class Subfolder {
 public:
  Subfolder(const std::string& dir, const char* name) : path_(dir + "/" + name) {
    mkdir(path_.c_str(), 0700);
    RemoveAll(path_);
  }
  ~Subfolder() {
    RemoveAll(path_);
    rmdir(path_.c_str());
  }
  Subfolder(const Subfolder&) = delete;
  Subfolder& operator=(const Subfolder&) = delete;
  std::string File(const char* name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// One section's writes made together.
struct Run {
  std::string section;
  std::vector<std::pair<std::string, std::string>> writes;
};

// The runs laid out at once and saved over start (nullopt: no file) where
// its lines let that be, against the same runs written into start in memory
// and saved: the same text, the same answer, the same bytes on disk.
inline void CompareLaidOut(const std::vector<Run>& runs, const std::optional<std::string>& start, const std::string& dir) {
  using platform::ProfileFile;
  platform::ProfileLayout layout;
  for (const Run& r : runs) {
    std::vector<ProfileFile::KeyValue> writes;
    for (const auto& [key, value] : r.writes) writes.push_back({key, value});
    layout.WriteSection(r.section, writes);
  }
  if (!layout.Usable()) return;
  const Subfolder writtenFolder(dir, "written"), laidOutFolder(dir, "laidout");
  const std::string writtenPath = writtenFolder.File("level.ini"), laidOutPath = laidOutFolder.File("level.ini");
  if (start) {
    WriteFile(writtenPath, *start);
    WriteFile(laidOutPath, *start);
  }
  ProfileFile written(writtenPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
  for (const Run& r : runs) {
    std::vector<ProfileFile::KeyValue> writes;
    for (const auto& [key, value] : r.writes) writes.push_back({key, value});
    written.WriteSection(r.section, writes);
  }
  const std::string text = written.Text();
  const bool writtenSaved = written.Save();
  ProfileFile laidOut(laidOutPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
  const std::optional<std::string> after = laidOut.TextAfter(layout);
  if (after && *after != text) Fail("the text laid out at once differs from the writes' text");
  const std::optional<bool> saved = laidOut.SaveLaidOut(layout);
  if (saved.has_value() != after.has_value()) Fail("a save laid out at once was taken otherwise than its text");
  if (!saved) return;
  if (*saved != writtenSaved) Fail("a save laid out at once answered otherwise than the writes' save");
  if (laidOut.Text() != text) Fail("after a save laid out at once the file in memory differs");
  if (Exists(laidOutPath) != Exists(writtenPath) || ReadFile(laidOutPath) != ReadFile(writtenPath))
    Fail("the file saved laid out at once differs from the one saved after the writes");
}

// text with each line edited or not as script's bytes say, in turn.
inline std::string EditedHereAndThere(const std::string& text, const std::string& script) {
  std::string out;
  size_t at = 0, n = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(at, end - at);
    at = end;
    const unsigned char c = static_cast<unsigned char>(script[n++ % script.size()]);
    const bool header = !line.empty() && line[0] == '[';
    const size_t eq = header ? std::string::npos : line.find('=');
    size_t stop = line.size();
    while (stop > 0 && (line[stop - 1] == '\r' || line[stop - 1] == '\n')) --stop;
    switch (c % 10) {
      case 0: out += (c & 16) ? " \t\r\n" : "\r\n"; break;                      // a blank line before
      case 1: if (eq != std::string::npos) line.insert(stop, (c & 16) ? "  " : "\t"); break;  // blanks after the value
      case 2: if (eq != std::string::npos) line.insert(eq + 1, " "); break;         // a blank before it
      case 3: if (eq != std::string::npos) line.replace(eq + 1, stop - eq - 1, std::string(1, char('0' + c % 7))); break;
      case 4: line += (c & 16) ? "; note\r\n" : "plain\n"; break;                  // a line after this one
      case 5: if (stop < line.size()) line.replace(stop, std::string::npos, (c & 16) ? "\n" : "\r"); break;
      case 6: if (header) out += (c & 16) ? "[EXTRA]\r\nTYPE=1\r\n" : "[gen]\r\nNAME=x\r\n"; break;
      case 7: if (eq != std::string::npos && (c & 16)) line.clear(); break;          // a key gone
      default: break;
    }
    out += line;
  }
  if (!script.empty() && static_cast<unsigned char>(script[0]) % 3 == 0) {
    // The last line without its break.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  }
  return out;
}

template <typename Step>
void CompareSectionWrites(const std::vector<Step>& plan, bool fileExists, const std::string& file,
                          const std::string& dir) {
  std::vector<Run> runs;
  bool open = false;
  for (const Step& s : plan) {
    if (!s.write) {
      open = false;
      continue;
    }
    if (!open) runs.push_back({s.section, {}});
    open = true;
    runs.back().writes.emplace_back(s.key, s.value);
  }
  for (Run& r : runs) {
    const size_t n = r.writes.size();
    for (size_t i = 0; i < n; ++i)
      if (r.writes[i].second.size() % 2 == 1) r.writes.emplace_back(OtherCase(r.writes[i].first), r.writes[i].second + "2");
  }
  // In folders of their own: the one written together is held under its folder's lock, as the editor's save holds it.
  const Subfolder oneFolder(dir, "one"), togetherFolder(dir, "together");
  const std::string onePath = oneFolder.File("level.ini"), togetherPath = togetherFolder.File("level.ini");
  if (fileExists) {
    WriteFile(onePath, file);
    WriteFile(togetherPath, file);
  }
  using platform::ProfileFile;
  ProfileFile one(onePath);
  std::optional<ProfileFile> together;
  together.emplace(togetherPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
  std::vector<std::string> sections(std::begin(kSections), std::end(kSections)), keys(std::begin(kKeys), std::end(kKeys));
  for (int round = 0; round < 2; ++round) {
    // The file as this round finds it: the second round finds what the first
    // saved, which is laid out as the writes lay out a new file.
    const std::optional<std::string> found =
        Exists(togetherPath) ? std::optional<std::string>(ReadFile(togetherPath)) : std::nullopt;
    for (const Run& r : runs) {
      bool all = true;
      std::vector<ProfileFile::KeyValue> writes;
      for (const auto& [key, value] : r.writes) {
        all = one.Write(r.section, key, value) && all;
        writes.push_back({key, value});
        if (round == 0) keys.push_back(key);
      }
      if (round == 0) sections.push_back(r.section);
      if (together->WriteSection(r.section, writes) != all)
        Fail("writes into " + Show(r.section) + " together answered otherwise than one by one");
      if (together->Text() != one.Text())
        Fail("writes into " + Show(r.section) + " together gave other bytes than one by one");
    }
    for (const std::string& sec : sections)
      for (const std::string& key : keys)
        if (together->Read(sec, key) != one.Read(sec, key) || together->HasKey(sec, key) != one.HasKey(sec, key))
          Fail("after writes together, " + Show(sec) + "/" + Show(key) + " reads otherwise than after them one by one");
    if (!together->Save() || !one.Save()) Fail("a save of writes together or one by one failed");
    if (Exists(togetherPath) != Exists(onePath) || ReadFile(togetherPath) != ReadFile(onePath))
      Fail("the file saved after writes together differs from the one after them one by one");
    CompareLaidOut(runs, found, dir);
    // And the file the first round saved, edited here and there as a person
    // or another program might (blanks, comments, values, line ends, other
    // sections), the edits chosen by the input's own bytes.
    if (round == 1 && found && !file.empty()) CompareLaidOut(runs, EditedHereAndThere(*found, file), dir);
    // The lock went with the save; the second round writes what is there again.
    together.reset();
    together.emplace(togetherPath, ProfileFile::Values::Cut, ProfileFile::Locked{});
  }
}

}  // namespace fuzz::profile_detail

namespace fuzz {

// One input: dir is an empty scratch folder of the caller's, emptied again first.
void RunProfileInput(const uint8_t* data, size_t size, const std::string& dir) {
  using namespace profile_detail;
  Bytes in(data, size);
  const std::string path = dir + "/level.ini";
  RemoveAll(dir);

  const bool fileExists = in.ConsumeIntegralInRange<int>(0, 7) != 0;
  const int steps = in.ConsumeIntegralInRange<int>(1, 10);
  struct Step {
    bool write;
    std::string section, key, value;
  };
  std::vector<Step> plan;
  for (int i = 0; i < steps && in.remaining_bytes() > 0; ++i) {
    Step s;
    s.write = in.ConsumeBool();
    s.section = DrawName(in, kSections);
    s.key = DrawName(in, kKeys);
    if (s.write) s.value = DrawValue(in);
    plan.push_back(std::move(s));
  }
  const std::string file = in.ConsumeRemainingBytesAsString();
  if (fileExists) WriteFile(path, file);

  // The names whose values must survive every write to another name.
  std::vector<Pair> watched;
  for (const char* s : kSections)
    for (const char* k : kKeys) watched.emplace_back(s, k);

  for (const Step& s : plan) {
    if (!s.write) {
      CheckedRead(s.section, s.key, path);
      platform::ProfileHasSection(s.section, path);
      continue;
    }
    std::map<Pair, std::string> before;
    for (const Pair& p : watched) before[p] = CheckedRead(p.first, p.second, path);

    if (!platform::ProfileNameWritable(s.section, s.key)) {
      const std::string unchanged = ReadFile(path);
      if (platform::ProfileWrite(s.section, s.key, s.value, path) || ReadFile(path) != unchanged)
        Fail("a write of " + Show(s.section) + "/" + Show(s.key) + " was not refused");
      continue;
    }
    if (!platform::ProfileWrite(s.section, s.key, s.value, path))
      Fail("write of " + Show(s.section) + "/" + Show(s.key) + " to a small file failed");
    const auto names = ListFolder(dir);
    if (names.size() != 1) Fail("a write left " + std::to_string(names.size()) + " files in the folder");

    // A name that is itself a line break, a bracket or "=" may turn into
    // another line of the file; nothing is promised about it.
    const bool sane = IsSane(s.section) && IsSane(s.key);
    if (!sane) continue;

    std::string expect;
    if (ExpectedReadBack(s.value, expect)) {
      const std::string got = CheckedRead(s.section, s.key, path);
      if (got != expect)
        Fail("wrote " + Show(s.value) + " to " + Show(s.section) + "/" + Show(s.key) +
                   ", read back " + Show(got));
    }
    for (const Pair& p : watched) {
      if (SameNoCase(p.first, s.section) && SameNoCase(p.second, s.key)) continue;
      const std::string now = CheckedRead(p.first, p.second, path);
      if (now != before[p])
        Fail("writing " + Show(s.section) + "/" + Show(s.key) + " changed " +
                   Show(p.first) + "/" + Show(p.second) + " from " + Show(before[p]) + " to " +
                   Show(now));
    }
    const std::string written = ReadFile(path);
    if (!platform::ProfileWrite(s.section, s.key, s.value, path)) Fail("the same write failed again");
    if (ReadFile(path) != written) Fail("writing the same value again changed the file");
    watched.emplace_back(s.section, s.key);
  }

  // All the writes again, into the first file held in memory.
  const std::string once = dir + "/once.ini";
  if (fileExists) WriteFile(once, file);
  platform::ProfileFile f(once);
  for (const Step& s : plan)
    if (s.write) f.Write(s.section, s.key, s.value);
  if (!f.Save()) Fail("the save of the file held in memory failed");
  if (ReadFile(once) != ReadFile(path)) Fail("the file saved once differs from the writes one by one");

  // The writes again, each run of them between two reads made into one
  // section: together, and one by one, on the file as it was. Each run has
  // its keys again in other case after it, so that some come twice.
  CompareSectionWrites(plan, fileExists, file, dir);

  // Read once, the file as it was and as the writes left it answers several
  // keys of a section in one pass as one read a key from disk does.
  const std::string before = dir + "/before.ini";
  if (fileExists) WriteFile(before, file);
  std::vector<std::string> keys(std::begin(kKeys), std::end(kKeys)), sections(std::begin(kSections), std::end(kSections));
  for (const Step& s : plan) {
    keys.push_back(s.key);
    sections.push_back(s.section);
  }
  const std::vector<std::string_view> views(keys.begin(), keys.end());
  // The pool's keys differ from one another: only then is the pass taken.
  const platform::ProfileFile::Keys pool{std::span(views).first(std::size(kKeys))}, all{views};
  for (const std::string& file_path : {before, path}) {
    const platform::ProfileFile read(file_path);
    for (const std::string& sec : sections) {
      std::vector<std::string> want;
      for (const std::string& k : keys) want.push_back(platform::ProfileRead(sec, k, file_path));
      for (const platform::ProfileFile::Keys* list : {&pool, &all}) {
        std::vector<std::string_view> got(list->List().size());
        const bool has = read.ReadViews(sec, *list, got);
        if (has != platform::ProfileHasSection(sec, file_path))
          Fail("a read of several keys of " + Show(sec) + " found the section otherwise");
        for (size_t i = 0; i < got.size(); ++i)
          if (got[i] != want[i])
            Fail("a read of several keys gave " + Show(std::string(got[i])) + " for " + Show(sec) + "/" +
                 Show(keys[i]) + ", one read " + Show(want[i]));
      }
    }
  }
}

}  // namespace fuzz
