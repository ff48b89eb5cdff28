#pragma once
// A profile (INI) file reader and writer that behaves as the level files
// expect: values are read one at a time from the file on disk, and a write
// edits the file in place, changing nothing but the one value. ProfileFile
// does the same for many values at once: one read of the file, one replace.
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

// Longest value a read returns (the reader's buffer holds 255 with its terminator).
inline constexpr size_t kProfileValueMax = 254;

// The value of key in section, or the empty text when the file, the section
// or the key is missing. Sections and keys match without regard to case.
std::string ProfileRead(const std::string& section, const std::string& key, const std::string& path);

// True when section and key can be written as they are and read back as
// themselves: neither holds a line break, "=" or "]", and the key does not
// begin with "[".
bool ProfileNameWritable(std::string_view section, std::string_view key);

// Sets key in section to value, creating the file, the section or the key as
// needed. Returns false when the file could not be written, or when the
// section or key cannot be written (ProfileNameWritable).
bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path);

}  // namespace platform

namespace platform {
// True when the file holds a section of that name (matched without case).
bool ProfileHasSection(const std::string& section, const std::string& path);
}  // namespace platform

namespace platform {

class ProfileLayout;

// A profile file read into memory once. Reads answer from memory; writes
// change the copy in memory, edit for edit as ProfileWrite edits the file;
// Save puts them all on disk with one atomic replace, so the file on disk is
// always either the old one or the new one, whole.
class ProfileFile {
 public:
  // Reads the file at path. A missing file is an empty profile that a save
  // creates; a folder, a device or a file too big to read gives empty reads
  // and a save that fails.
  // How long a value a read returns: Cut, as the game reads (kProfileValueMax
  // at most); Whole, as the editor keeps what it does not change.
  enum class Values { Cut, Whole };
  explicit ProfileFile(const std::string& path, Values values = Values::Cut);
  // An empty profile of no file, whose Text() is what writes into it make.
  ProfileFile();
  // For writes only: the file is not read before the save, which reads it
  // under the folder's lock anyway and makes the writes on what it holds.
  // Reads before the save answer as from a missing file.
  struct WritesOnly {};
  ProfileFile(const std::string& path, WritesOnly);
  // Read with the lock of the folder the save writes into held until the
  // first save that succeeds (or until it is destroyed): no other writer of
  // the folder saves in between, so that save neither reads the file again
  // nor keeps the writes to make them again. For a save that follows at once;
  // nothing else on this process may save into that folder meanwhile.
  struct Locked {};
  ProfileFile(const std::string& path, Values values, Locked);
  ProfileFile(const ProfileFile&) = delete;
  ProfileFile& operator=(const ProfileFile&) = delete;
  ~ProfileFile();

  // True when the file was there and was read.
  bool Readable() const { return state_ == State::Read; }
  // Why it was not ("it does not exist", "it is larger than 16 MiB"); empty when it was.
  const std::string& ReadError() const { return readError_; }

  std::string Read(std::string_view section, std::string_view key) const;
  // The same value, as a view into the file in memory: valid until the next
  // write or save.
  std::string_view ReadView(std::string_view section, std::string_view key) const;
  // The keys ReadViews reads, looked over once, when made, for two that are
  // one key (the same without regard to case).
  class Keys {
   public:
    constexpr explicit Keys(std::span<const std::string_view> keys) : keys_(keys), twins_(HaveTwins(keys)) {}
    constexpr std::span<const std::string_view> List() const { return keys_; }
    constexpr bool Twins() const { return twins_; }

   private:
    static constexpr bool HaveTwins(std::span<const std::string_view> keys) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
      for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = 0; j < i; ++j) {
          size_t k = 0;
          while (k < keys[i].size() && keys[i].size() == keys[j].size() && lower(keys[i][k]) == lower(keys[j][k])) ++k;
          if (keys[i].size() == keys[j].size() && k == keys[i].size()) return true;
        }
      return false;
    }
    std::span<const std::string_view> keys_;
    bool twins_;
  };
  // Several keys of one section in one pass over its lines: values[i] is
  // what ReadView(section, keys[i]) gives, for as many keys as values has
  // places. False, with every value empty, when there is no such section.
  bool ReadViews(std::string_view section, const Keys& keys, std::span<std::string_view> values) const;
  bool HasSection(std::string_view section) const;
  // True when the section holds a line for key, even one with an empty value.
  bool HasKey(std::string_view section, std::string_view key) const;

  // Sets key in section to value in memory. False (and nothing changes) when
  // the section or key cannot be written.
  bool Write(std::string_view section, std::string_view key, std::string_view value);
  // Several writes into one section: the same as Write(section, key, value)
  // for each in turn, with the section found (or made) and its name checked
  // once for all of them. A write that cannot be made is left out, and the
  // answer is then false.
  struct KeyValue {
    std::string_view key, value;
  };
  bool WriteSection(std::string_view section, std::span<const KeyValue> writes);

  // The text the writes of layout's sections, each by WriteSection, give of
  // the file as read (before any write), when the walk over its lines alone
  // tells it: the file is missing or empty, or holds layout's sections with
  // their headers and, first in each, its keys' lines spelled as in layout
  // ("KEY=" and any value), in layout's order. Blank lines, lines before the
  // first section and after a section's keys and other sections (none the
  // first of a name layout writes, none layout.HasSection said it has not)
  // are kept. nullopt when it holds anything else (a section or key missing,
  // a key spelled otherwise, a byte order mark).
  // changes, when given, says whether the writes would change anything (a
  // save would then replace the file even with the same bytes).
  std::optional<std::string> TextAfter(const ProfileLayout& layout, bool* changes = nullptr) const;
  // For a file read Locked, before any write: when TextAfter tells the text,
  // saves as Save saves after the writes of layout's sections, without making
  // them (nothing is written when the writes would change nothing), and
  // gives Save's answer; on failure nothing of layout is kept. nullopt, with
  // nothing done, otherwise: then make the writes and Save.
  std::optional<bool> SaveLaidOut(const ProfileLayout& layout);

  // Puts every write on disk with one replace of the file; nothing is written
  // when the writes changed nothing. On failure the file on disk is left
  // exactly as it was and SaveError() says why.
  bool Save();
  const std::string& SaveError() const { return error_; }

  // The bytes a save writes.
  std::string Text() const;

 private:
  enum class State { Missing, Read, Unusable };
  enum class Term : uint8_t { None, Lf, Cr, CrLf };
  struct Line {
    std::string_view text;
    Term term = Term::None;
    bool keyLine = false;   // holds "=": key and value are set
    std::string_view key;   // trimmed, as spelled
    std::string_view value; // after "=", untrimmed
  };
  // A section's lines are taken apart only when a read of one key or a write
  // first looks into it (ReadViews reads them where they are); until then it
  // is the bytes of the file, kept as they are.
  struct Section {
    // Made member by member: a section is made for every header a file has.
    Section() {}
    Line header;                    // empty for the lines before the first section
    std::string_view raw;           // its lines after the header, while not split
    mutable bool split = false;
    mutable std::vector<Line> body; // up to the last line that is not blank
    mutable std::vector<Line> tail; // the blank lines after it
  };
  // A section's name in the index, a table by hash of the first section of
  // each name; index is SIZE_MAX in an empty slot.
  struct Named {
    size_t hash;
    size_t index;
    std::string_view name;
  };
  // Takes what the constructor's read gave (the bytes, or why there are none) and parses it.
  void TakeRead(std::optional<std::string>&& data, FileRead how);
  // Finds the sections of data_; Parsed() does so once data_ is new.
  void Parse() const;
  void Parsed() const {
    if (!parsed_) Parse();
  }
  static void Split(const Section& s);
  static Line PlainLine(std::string_view text, Term term);  // no key taken from it
  static Line MakeLine(std::string_view text, Term term);
  // MakeLine of Keep(key, "=", value), for a value as NormaliseValue gives it.
  Line MakeKeyLine(std::string_view key, std::string_view value, Term term);
  // Keeps a write for the save to make again on the file as it then is.
  void Record(std::string_view section, std::string_view key, std::string_view value);
  // Adds a section of that name at the end, with room for lines lines, and
  // gives its place; its header is the only line it has.
  size_t AddSection(std::string_view section, size_t lines);
  // Makes one write in memory, as ProfileWrite makes it in the file.
  void Apply(std::string_view section, std::string_view key, std::string_view value);
  // One write of a normalised value into a split section.
  void SetKey(Section& s, std::string_view key, std::string_view v);
  Line* LastLine();
  // The text of a line the writes made, a, b and c one after the other.
  std::string_view Keep(std::string_view a, std::string_view b = {}, std::string_view c = {});
  // Room for n bytes of a line the writes made.
  char* Room(size_t n);
  const Section* Find(std::string_view section) const;
  // The place of the first section called section, or SIZE_MAX; leaves it unsplit.
  size_t Locate(std::string_view section) const;
  // The place of the first section called name, or SIZE_MAX.
  size_t FirstOf(std::string_view name) const;
  // Puts a section's name in the index, unless a section before it has the name.
  void Index(std::string_view name, size_t index) const;

  std::string path_;
  Values values_ = Values::Cut;
  State state_ = State::Missing;
  std::string data_;
  // What Parse finds in data_, once something looks: a file read only to
  // be saved whole (SaveLaidOut) is never taken apart.
  mutable bool parsed_ = false;
  mutable size_t bom_ = 0;
  // The text of lines the writes made, in blocks that never move.
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t size = 0, room = 0;
  };
  mutable std::forward_list<Block> added_;
  mutable size_t keptLines_ = 0;
  mutable std::vector<Section> sections_;  // [0] holds the lines before the first header
  mutable std::vector<Named> first_;       // the index: a power of two of slots, at most half of them used
  mutable size_t named_ = 0;               // the slots used
  mutable std::string lastName_;   // the section the last lookup found
  mutable size_t lastFound_ = SIZE_MAX;
  std::optional<SavePlan> plan_;   // made by the read, for the next save
  std::unique_ptr<FolderLock> lock_;  // held since the read, for Locked
  bool lockedWrites_ = false;         // writes made under lock_, not kept in edits_
  // Every write since the last save, one after the other: for each, the
  // lengths and then the bytes of its section, key and value.
  std::string edits_;
  bool changed_ = false;
  std::string error_;
  std::string readError_;
};

// The text whole sections make when written into a file that holds nothing
// else: what WriteSection of each in turn makes of a missing file, for
// ProfileFile::SaveLaidOut.
class ProfileLayout {
 public:
  // Adds the section's header and its keys' lines. A section without writes
  // adds nothing, as WriteSection adds none. A name or key the lines would
  // not read back as written (it cannot be written, it has blanks at either
  // end, it is empty), a key twice in one section or a section twice makes
  // the layout of no use.
  void WriteSection(std::string_view section, std::span<const ProfileFile::KeyValue> writes);
  // A section's keys looked over once, when the list is made (at compile
  // time for a constant one): Plain when each is a key WriteSection takes as
  // it stands and none is another without regard to case.
  class Keys {
   public:
    constexpr explicit Keys(std::span<const std::string_view> keys) : keys_(keys), plain_(AllPlain(keys)) {}
    constexpr std::span<const std::string_view> List() const { return keys_; }
    constexpr bool Plain() const { return plain_; }

   private:
    static constexpr bool AllPlain(std::span<const std::string_view> keys) {
      auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
      for (const std::string_view k : keys) {
        if (k.empty() || blank(k.front()) || blank(k.back()) || k.front() == '[') return false;
        for (const char c : k)
          if (c == '\r' || c == '\n' || c == ']' || c == '=') return false;
      }
      return !ProfileFile::Keys(keys).Twins();
    }
    std::span<const std::string_view> keys_;
    bool plain_;
  };
  // WriteSection of keys with values, values[i] for the i-th key (as many as
  // both have), without looking the keys over again.
  void WriteSection(std::string_view section, const Keys& keys, std::span<const std::string_view> values);
  // The sections written so far: a file laid out so holds no other. A file
  // that holds one this says it has not is not laid out so (TextAfter).
  bool HasSection(std::string_view section) const;
  // True when HasSection was asked for that section and said no.
  bool AskedFor(std::string_view section) const;
  // True when a section of that name (without regard to case) is written
  // past the place from in Text().
  bool WritesLater(std::string_view section, size_t from) const;
  // False when a write made it of no use, or nothing was written.
  bool Usable() const;
  const std::string& Text() const { return text_; }

 private:
  struct Name {
    size_t hash, at, size;  // the name's place in text_
  };
  std::string text_;
  std::vector<Name> names_;
  mutable std::vector<std::string> missing_;  // what HasSection said it has not
  mutable bool usable_ = true;
  mutable bool twinsChecked_ = false;  // for a section twice
  // Adds the section's header and count key lines, key(i) and value(i).
  template <typename Key, typename Value>
  void AddSection(std::string_view section, size_t count, Key key, Value value);
};

}  // namespace platform
