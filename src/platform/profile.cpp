#include "platform/profile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

[[gnu::always_inline]] inline std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

[[gnu::always_inline]] inline bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

size_t NoCaseHash(std::string_view s) {
  size_t h = 1469598103934665603ULL;
  for (char c : s) h = (h ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ULL;
  return h;
}

// The section a trimmed line opens, if it is a section header.
std::optional<std::string_view> SectionName(std::string_view t) {
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

size_t BomLength(const std::string& d) {
  return (d.size() >= 3 && d[0] == '\xEF' && d[1] == '\xBB' && d[2] == '\xBF') ? 3 : 0;
}

// Calls f with each line from from on, trimmed, until f returns true.
template <typename F>
void ForEachLine(const std::string& data, const char* from, F&& f) {
  const char* p = from;
  const char* const end = data.data() + data.size();
  while (p < end) {
    const char* e = p;
    while (e < end && *e != '\r' && *e != '\n') ++e;
    if (f(Trim(std::string_view(p, static_cast<size_t>(e - p))))) return;
    if (e < end && *e == '\r' && e + 1 < end && e[1] == '\n') ++e;
    p = e + 1;
  }
}

// The start of the line after the header of the first section called section,
// or nullptr. Only lines whose first non-blank character is "[" can open a
// section, so the search jumps from one "[" to the next.
const char* FindSectionBody(const std::string& data, std::string_view section) {
  const char* const begin = data.data() + BomLength(data);
  const char* const end = data.data() + data.size();
  const char* p = begin;
  while (p < end) {
    const char* b = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (!b) return nullptr;
    const char* q = b;
    while (q > begin && IsBlank(q[-1])) --q;
    const char* e = b;
    while (e < end && *e != '\r' && *e != '\n') ++e;
    if (q == begin || q[-1] == '\r' || q[-1] == '\n') {
      auto name = SectionName(Trim(std::string_view(b, static_cast<size_t>(e - b))));
      if (name && SameNoCase(*name, section)) {
        if (e < end && *e == '\r' && e + 1 < end && e[1] == '\n') ++e;
        return e < end ? e + 1 : end;
      }
    }
    p = e;
  }
  return nullptr;
}

// A value as it is stored: one line, no leading blanks. Most values are so
// already and are taken as they are; the others are made so in scratch.
std::string_view NormaliseValue(std::string_view value, std::string& scratch) {
  if (value.empty()) return value;
  bool plain = !IsBlank(value.front());
  for (size_t i = 0; plain && i < value.size(); ++i) plain = value[i] != '\r' && value[i] != '\n';
  if (plain) return value;
  std::string v(value);
  while (!v.empty() && (v.back() == '\r' || v.back() == '\n')) v.pop_back();
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    char c = v[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < v.size() && v[i + 1] == '\n') ++i;
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  size_t b = 0;
  while (b < out.size() && IsBlank(out[b])) ++b;
  scratch = out.substr(b);
  return scratch;
}

// The value a read returns from the text after "=": trimmed, one pair of
// matching quotes removed, cut at a NUL and, unless whole, at the longest value.
// nul false says raw holds no NUL.
std::string_view ValueAsRead(std::string_view raw, bool whole = false, bool nul = true) {
  std::string_view v = Trim(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  // Values are short: a call to look for the NUL would cost more than the look.
  for (size_t i = 0; nul && i < v.size(); ++i)
    if (v[i] == '\0') {
      v = v.substr(0, i);
      break;
    }
  if (!whole && v.size() > kProfileValueMax) v = v.substr(0, kProfileValueMax);
  return v;
}

// A key line of a section: its trimmed key as spelled and its raw value, or
// false for a line without "=".
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = Trim(line);
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  value = t.substr(eq + 1);
  return true;
}

// How a line of a section ends; in the order of ProfileFile's own.
enum class LineBreak : uint8_t { None, Lf, Cr, CrLf };

// A line of a section's text: its first "=" or nullptr, the end of its text,
// its break and where the next line begins.
struct RawLine {
  const char* eq = nullptr;
  const char* e;
  const char* next;
  LineBreak brk = LineBreak::None;
};

// Sets the break and the next line of a line whose text ends at l.e.
[[gnu::always_inline]] inline void EndLine(RawLine& l, const char* end) {
  l.next = l.e;
  if (l.e < end) {
    if (*l.e == '\r' && l.e + 1 < end && l.e[1] == '\n') {
      l.brk = LineBreak::CrLf;
      l.next += 2;
    } else {
      l.brk = *l.e == '\r' ? LineBreak::Cr : LineBreak::Lf;
      ++l.next;
    }
  }
}

// The line that begins at p.
[[gnu::always_inline]] inline RawLine LineAt(const char* p, const char* end) {
  // One pass over the line finds its end and its first "=". Letters and most
  // signs sort after all three, so one comparison passes over them.
  RawLine l;
  const char* e = p;
  for (; e < end; ++e) {
    const char c = *e;
    if (c > '=') continue;
    if (c == '\r' || c == '\n') break;
    if (c == '=') {
      l.eq = e;
      // After the first "=" only the line's end counts; most bytes sort after both breaks.
      for (++e; e < end && (*e > '\r' || (*e != '\r' && *e != '\n')); ++e) {
      }
      break;
    }
  }
  l.e = e;
  EndLine(l, end);
  return l;
}

// True when the line at p begins with key and "=" right after it, so that
// key is the line's key as LineAt and KeyBefore find it: the key has no blank
// at either end, and none of the bytes before the "=" is another "=" or a break.
[[gnu::always_inline]] inline bool KeyOpens(std::string_view key, const char* p, const char* end) {
  if (key.empty() || static_cast<size_t>(end - p) <= key.size() || IsBlank(key.front()) || IsBlank(key.back()))
    return false;
  for (size_t j = 0; j < key.size(); ++j) {
    const char c = p[j];
    if (c <= '=' && (c == '=' || c == '\r' || c == '\n')) return false;
    if (c != key[j] && Lower(c) != Lower(key[j])) return false;
  }
  return p[key.size()] == '=';
}

// Calls f(text, eq, brk) for each line of raw: its text without the break,
// its first "=" or nullptr, and its break; stops when f returns true.
template <typename F>
[[gnu::always_inline]] inline void ForEachRawLine(std::string_view raw, F&& f) {
  const char* p = raw.data();
  const char* const end = p + raw.size();
  while (p < end) {
    const RawLine l = LineAt(p, end);
    if (f(std::string_view(p, static_cast<size_t>(l.e - p)), l.eq, l.brk)) return;
    p = l.next;
  }
}

// The trimmed key of a line whose first "=" is at eq, and its raw value.
inline std::string_view KeyBefore(std::string_view text, const char* eq) {
  return Trim(std::string_view(text.data(), static_cast<size_t>(eq - text.data())));
}
inline std::string_view ValueAfter(std::string_view text, const char* eq) {
  return std::string_view(eq + 1, static_cast<size_t>(text.data() + text.size() - eq - 1));
}

}  // namespace

std::string ProfileRead(const std::string& section, const std::string& key, const std::string& path) {
  // A level load makes some five hundred single reads of one file, so a read
  // jumps from header to header and stops at its key, without splitting the
  // file up.
  auto data = ReadSmallFile(path, kMaxProfileFileBytes);
  if (!data) return {};
  const char* body = FindSectionBody(*data, section);
  if (!body) return {};
  std::string result;
  ForEachLine(*data, body, [&](std::string_view t) {
    if (t.empty()) return false;
    if (t[0] == '[' && SectionName(t)) return true;  // only the first section of the name is searched
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos || !SameNoCase(Trim(t.substr(0, eq)), key)) return false;
    result.assign(ValueAsRead(t.substr(eq + 1)));
    return true;
  });
  return result;
}

namespace {

// The bytes no section or key name may hold.
constexpr std::array<bool, 256> kNotInNames = [] {
  std::array<bool, 256> t{};
  for (const unsigned char c : {'\r', '\n', ']', '='}) t[c] = true;
  return t;
}();

bool NameCharsWritable(std::string_view name) {
  bool bad = false;
  for (const char c : name) bad |= kNotInNames[static_cast<unsigned char>(c)];
  return !bad;
}

bool KeyWritable(std::string_view key) {
  if (!NameCharsWritable(key)) return false;
  // A key line that begins with "[" reads back as a header when its value
  // holds a "]".
  const std::string_view k = Trim(key);
  return k.empty() || k.front() != '[';
}

}  // namespace

bool ProfileNameWritable(std::string_view section, std::string_view key) {
  return NameCharsWritable(section) && KeyWritable(key);
}

bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path) {
  ProfileFile file(path, ProfileFile::WritesOnly{});
  return file.Write(section, key, value) && file.Save();
}

}  // namespace platform

namespace platform {
bool ProfileHasSection(const std::string& section, const std::string& path) {
  auto data = ReadSmallFile(path, kMaxProfileFileBytes);
  return data && FindSectionBody(*data, section) != nullptr;
}
}  // namespace platform

namespace platform {

ProfileFile::ProfileFile(const std::string& path, Values values) : path_(path), values_(values) {
  FileRead how = FileRead::Ok;
  auto data = ReadSmallFileAsNamed(path_, kMaxProfileFileBytes, &how);
  if (!data && how == FileRead::Missing) {
    // Not there by that very name: the one listing of the folder that finds
    // it in another case also serves the save, which need not list it again.
    plan_ = PlanSave(path_);
    if (plan_) {
      if (plan_->target != path_) data = ReadSmallFileAsNamed(plan_->target, kMaxProfileFileBytes, &how);
    } else {
      data = ReadSmallFile(path_, kMaxProfileFileBytes, &how);
    }
  }
  TakeRead(std::move(data), how);
}

ProfileFile::ProfileFile(const std::string& path, Values values, Locked) : path_(path), values_(values) {
  // The file is read as the plain read reads it, planned first so that the
  // lock is on the folder the save writes into (a link out of it has no plan,
  // and no lock: its save is refused).
  // The name's folder is locked first and listed through the lock's own
  // opening of it; a plan that writes into another folder (a link's) locks
  // that one instead.
  auto lock = std::make_unique<FolderLock>(path_);
  plan_ = PlanSave(path_, lock.get());
  if (plan_) {
    if (!lock->Holds(plan_->target)) {
      lock.reset();
      lock = std::make_unique<FolderLock>(plan_->target);
    }
    lock_ = std::move(lock);
  }
  FileRead how = FileRead::Ok;
  auto data = plan_ ? ReadSmallFileAsNamed(plan_->target, kMaxProfileFileBytes, &how)
                    : ReadSmallFile(path_, kMaxProfileFileBytes, &how);
  TakeRead(std::move(data), how);
}

void ProfileFile::TakeRead(std::optional<std::string>&& data, FileRead how) {
  if (data) {
    state_ = State::Read;
    data_ = std::move(*data);
  } else {
    state_ = how == FileRead::Missing ? State::Missing : State::Unusable;
    error_ = readError_ = DescribeFileRead(how);
  }
}

ProfileFile::ProfileFile() {}

ProfileFile::ProfileFile(const std::string& path, WritesOnly) : path_(path) {
  // Written as into a missing file; the save makes the writes again on the
  // file when there is one.
  edits_.reserve(16 * 1024);
}

ProfileFile::~ProfileFile() = default;

ProfileFile::Line ProfileFile::PlainLine(std::string_view text, Term term) {
  Line line;
  line.text = text;
  line.term = term;
  return line;
}

ProfileFile::Line ProfileFile::MakeLine(std::string_view text, Term term) {
  Line line = PlainLine(text, term);
  line.keyLine = SplitKeyLine(text, line.key, line.value);
  return line;
}

// Finds the section headers only: a header is a line whose first character
// that is not blank is "[", so the search jumps from one "[" to the next.
void ProfileFile::Parse() const {
  parsed_ = true;
  lastFound_ = SIZE_MAX;
  added_.clear();
  keptLines_ = 0;
  sections_.clear();
  first_.clear();
  bom_ = BomLength(data_);
  const char* const begin = data_.data() + bom_;
  const char* const end = data_.data() + data_.size();
  sections_.reserve(128);
  first_.assign(256, Named{0, SIZE_MAX, {}});
  named_ = 0;
  sections_.emplace_back();
  const char* from = begin;  // where the lines of the current section begin
  const char* p = begin;
  while (p < end) {
    const char* b = static_cast<const char*>(std::memchr(p, '[', static_cast<size_t>(end - p)));
    if (!b) break;
    const char* q = b;
    while (q > begin && IsBlank(q[-1])) --q;
    const char* e = b;
    while (e < end && *e != '\r' && *e != '\n') ++e;
    p = e;
    if (q != begin && q[-1] != '\r' && q[-1] != '\n') continue;
    auto name = SectionName(Trim(std::string_view(b, static_cast<size_t>(e - b))));
    if (!name) continue;
    Term term = Term::None;
    const char* next = e;
    if (e < end) {
      if (*e == '\r' && e + 1 < end && e[1] == '\n') {
        term = Term::CrLf;
        next = e + 2;
      } else {
        term = *e == '\r' ? Term::Cr : Term::Lf;
        next = e + 1;
      }
    }
    sections_.back().raw = std::string_view(from, static_cast<size_t>(q - from));
    sections_.emplace_back().header = PlainLine(std::string_view(q, static_cast<size_t>(e - q)), term);
    Index(*name, sections_.size() - 1);
    from = p = next;
  }
  sections_.back().raw = std::string_view(from, static_cast<size_t>(end - from));
}

void ProfileFile::Index(std::string_view name, size_t index) const {
  if ((named_ + 1) * 2 > first_.size()) {
    // Kept at most half full, so that a look-up finds an empty slot soon.
    std::vector<Named> old(std::max<size_t>(256, first_.size() * 2), Named{0, SIZE_MAX, {}});
    old.swap(first_);
    named_ = 0;
    for (const Named& n : old)
      if (n.index != SIZE_MAX) Index(n.name, n.index);
  }
  const size_t hash = NoCaseHash(name);
  const size_t mask = first_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    Named& n = first_[i];
    if (n.index == SIZE_MAX) {
      n = {hash, index, name};
      ++named_;
      return;
    }
    if (n.hash == hash && SameNoCase(n.name, name)) return;  // a section before it has the name
  }
}

size_t ProfileFile::FirstOf(std::string_view name) const {
  if (first_.empty()) return SIZE_MAX;
  const size_t hash = NoCaseHash(name);
  const size_t mask = first_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Named& n = first_[i];
    if (n.index == SIZE_MAX) return SIZE_MAX;
    if (n.hash == hash && SameNoCase(n.name, name)) return n.index;
  }
}

void ProfileFile::Split(const Section& s) {
  static_assert(static_cast<int>(Term::Cr) == static_cast<int>(LineBreak::Cr) &&
                static_cast<int>(Term::CrLf) == static_cast<int>(LineBreak::CrLf));
  if (s.split) return;
  s.split = true;
  s.body.reserve(16);
  size_t kept = 0;  // the lines up to the last one that is not blank
  ForEachRawLine(s.raw, [&](std::string_view text, const char* eq, LineBreak brk) {
    Line& line = s.body.emplace_back();
    line.text = text;
    line.term = static_cast<Term>(brk);
    line.keyLine = eq != nullptr;
    if (eq) {
      line.key = KeyBefore(text, eq);
      line.value = ValueAfter(text, eq);
    }
    if (eq || !Trim(text).empty()) kept = s.body.size();
    return false;
  });
  // The blank lines at the end go to the tail, where a new key goes before them.
  if (kept < s.body.size()) {
    s.tail.assign(s.body.begin() + static_cast<std::ptrdiff_t>(kept), s.body.end());
    s.body.resize(kept);
  }
}

size_t ProfileFile::Locate(std::string_view section) const {
  Parsed();
  // Reads come section by section: the last one found is tried first.
  if (lastFound_ < sections_.size() && section.size() == lastName_.size() &&
      (std::memcmp(section.data(), lastName_.data(), section.size()) == 0 || SameNoCase(section, lastName_)))
    return lastFound_;
  const size_t found = FirstOf(section);
  if (found == SIZE_MAX) return SIZE_MAX;
  lastName_.assign(section);
  lastFound_ = found;
  return found;
}

const ProfileFile::Section* ProfileFile::Find(std::string_view section) const {
  const size_t found = Locate(section);
  if (found == SIZE_MAX) return nullptr;
  Split(sections_[found]);
  return &sections_[found];
}

std::string ProfileFile::Read(std::string_view section, std::string_view key) const {
  return std::string(ReadView(section, key));
}

std::string_view ProfileFile::ReadView(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return {};
  for (const Line& line : s->body)
    if (line.keyLine && line.key.size() == key.size() && SameNoCase(line.key, key))
      return ValueAsRead(line.value, values_ == Values::Whole);
  return {};
}

bool ProfileFile::ReadViews(std::string_view section, const Keys& list, std::span<std::string_view> values) const {
  std::fill(values.begin(), values.end(), std::string_view());
  const size_t found = Locate(section);
  if (found == SIZE_MAX) return false;
  const std::span<const std::string_view> keys = list.List().first(std::min(list.List().size(), values.size()));
  if (keys.empty()) return true;
  if (keys.size() > 64 || list.Twins()) {
    // Too many to keep track of, or two that are one: a read for each.
    for (size_t i = 0; i < keys.size(); ++i) values[i] = ReadView(section, keys[i]);
    return true;
  }
  const bool whole = values_ == Values::Whole;
  const size_t count = keys.size();
  uint64_t done = 0;  // the keys whose first line was met
  size_t left = count;
  size_t next = 0;  // the key looked for first: keys mostly come in the order asked for
  // Gives key i the value; true once every key has its value.
  auto give = [&](size_t i, std::string_view value, bool nul) {
    values[i] = ValueAsRead(value, whole, nul);
    done |= uint64_t{1} << i;
    next = i + 1 == count ? 0 : i + 1;
    return --left == 0;
  };
  auto take = [&](std::string_view key, std::string_view value) {
    for (size_t n = 0, i = next; n < count; ++n, i = i + 1 == count ? 0 : i + 1)
      if (!((done >> i) & 1U) && key.size() == keys[i].size() && SameNoCase(key, keys[i])) return give(i, value, true);
    return false;
  };
  const Section& s = sections_[found];
  // Not split yet, the lines are read where they are, as Split reads them.
  const char* p = s.split ? nullptr : s.raw.data();
  const char* const end = s.split ? nullptr : p + s.raw.size();
  if (s.split)
    for (const Line& line : s.body)
      if (line.keyLine && take(line.key, line.value)) break;
  while (p < end) {
    if (!((done >> next) & 1U) && KeyOpens(keys[next], p, end)) {
      // The line as the editor writes it, of the key expected: only its value is left to scan.
      RawLine l;
      l.eq = p + keys[next].size();
      bool nul = false;
      for (l.e = l.eq + 1; l.e < end; ++l.e) {
        const char c = *l.e;
        if (c > '\r') continue;
        if (c == '\r' || c == '\n') break;
        nul = nul || c == '\0';
      }
      EndLine(l, end);
      if (give(next, ValueAfter(std::string_view(p, static_cast<size_t>(l.e - p)), l.eq), nul)) break;
      p = l.next;
      continue;
    }
    const RawLine l = LineAt(p, end);
    const std::string_view text(p, static_cast<size_t>(l.e - p));
    if (l.eq && take(KeyBefore(text, l.eq), ValueAfter(text, l.eq))) break;
    p = l.next;
  }
  return true;
}

bool ProfileFile::HasSection(std::string_view section) const { return Locate(section) != SIZE_MAX; }

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return false;
  for (const Line& line : s->body)
    if (line.keyLine && line.key.size() == key.size() && SameNoCase(line.key, key)) return true;
  return false;
}

char* ProfileFile::Room(size_t n) {
  // The lines go one after the other into blocks that never grow past what
  // they were given, so the views into them stay valid.
  if (added_.empty() || added_.front().room - added_.front().size < n) {
    const size_t room = std::max<size_t>(n, 16 * 1024);
    added_.push_front({std::make_unique_for_overwrite<char[]>(room), 0, room});
  }
  Block& block = added_.front();
  char* const at = block.bytes.get() + block.size;
  block.size += n;
  ++keptLines_;
  return at;
}

std::string_view ProfileFile::Keep(std::string_view a, std::string_view b, std::string_view c) {
  const size_t n = a.size() + b.size() + c.size();
  char* const at = Room(n);
  char* p = at;
  for (const std::string_view part : {a, b, c})
    if (!part.empty()) {
      std::memcpy(p, part.data(), part.size());
      p += part.size();
    }
  return std::string_view(at, n);
}

ProfileFile::Line* ProfileFile::LastLine() {
  Parsed();
  for (auto s = sections_.rbegin(); s != sections_.rend(); ++s) {
    Split(*s);
    if (!s->tail.empty()) return &s->tail.back();
    if (!s->body.empty()) return &s->body.back();
    if (s != std::prev(sections_.rend())) return &s->header;
  }
  return nullptr;
}

void ProfileFile::Record(std::string_view section, std::string_view key, std::string_view value) {
  if (lock_) {
    lockedWrites_ = true;  // nobody saves before this does: no write is made twice
    return;
  }
  for (const std::string_view part : {section, key, value}) {
    const size_t n = part.size();
    edits_.append(reinterpret_cast<const char*>(&n), sizeof n).append(part);
  }
}

bool ProfileFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  if (!ProfileNameWritable(section, key)) return false;
  Record(section, key, value);
  Apply(section, key, value);
  return true;
}

ProfileFile::Line ProfileFile::MakeKeyLine(std::string_view key, std::string_view value, Term term) {
  // The key holds no "=" and the value begins with no blank, so the line's
  // key is the key trimmed and its value the value without trailing blanks.
  Line line;
  char* const at = Room(key.size() + 1 + value.size());
  if (!key.empty()) std::memcpy(at, key.data(), key.size());
  at[key.size()] = '=';
  if (!value.empty()) std::memcpy(at + key.size() + 1, value.data(), value.size());
  line.text = std::string_view(at, key.size() + 1 + value.size());
  line.term = term;
  line.keyLine = true;
  line.key = Trim(line.text.substr(0, key.size()));
  size_t e = value.size();
  while (e > 0 && IsBlank(value[e - 1])) --e;
  line.value = line.text.substr(key.size() + 1, e);
  return line;
}

bool ProfileFile::WriteSection(std::string_view section, std::span<const KeyValue> writes) {
  bool all = true;
  size_t i = 0;
  while (i < writes.size() && !ProfileNameWritable(section, writes[i].key)) {
    all = false;
    ++i;
  }
  if (i == writes.size()) return all;
  // A name with outer blanks finds no section, not even the one its last
  // write made: each write makes one of its own.
  if (Trim(section).size() != section.size()) {
    for (; i < writes.size(); ++i) all = Write(section, writes[i].key, writes[i].value) && all;
    return all;
  }
  size_t at = Locate(section);
  if (at == SIZE_MAX) at = AddSection(section, writes.size() - i);  // its first key goes in as any new key
  Section& s = sections_[at];
  Split(s);
  s.body.reserve(s.body.size() + writes.size() - i);
  std::string scratch;
  for (; i < writes.size(); ++i) {
    const auto [key, value] = writes[i];
    if (!KeyWritable(key)) {
      all = false;
      continue;
    }
    Record(section, key, value);
    SetKey(s, key, NormaliseValue(value, scratch));
  }
  return all;
}

void ProfileFile::SetKey(Section& s, std::string_view key, std::string_view v) {
  // The first line of the key (without regard to case) takes the value.
  for (Line& line : s.body) {
    if (!line.keyLine || line.key.size() != key.size() || !SameNoCase(line.key, key)) continue;
    if (Trim(line.value) == v) return;  // already so
    line = MakeKeyLine(line.key, v, line.term);
    changed_ = true;
    return;
  }
  // A new key after the section's last line that is not blank.
  Line& last = s.body.empty() ? s.header : s.body.back();
  if (last.term == Term::None) last.term = Term::CrLf;
  s.body.push_back(MakeKeyLine(key, v, Term::CrLf));
  changed_ = true;
}

size_t ProfileFile::AddSection(std::string_view section, size_t lines) {
  Parsed();
  // A new section at the end, on a line of its own.
  if (Line* last = LastLine()) {
    if (last->term == Term::None) last->term = Term::CrLf;
  } else if (bom_ > 0) {
    sections_[0].tail.push_back(PlainLine(std::string_view(), Term::CrLf));
  }
  const std::string_view header = Keep("[", section, "]");
  sections_.emplace_back().header = PlainLine(header, Term::CrLf);
  sections_.back().split = true;
  sections_.back().body.reserve(lines);
  const std::string_view name = *SectionName(Trim(header));
  Index(name, sections_.size() - 1);
  // The first of its name only when the name has no outer blanks: one with
  // them found none of the sections whose names are it without them.
  if (name.size() == section.size()) {
    lastName_.assign(name);
    lastFound_ = sections_.size() - 1;
  }
  changed_ = true;
  return sections_.size() - 1;
}

void ProfileFile::Apply(std::string_view section, std::string_view key, std::string_view value) {
  std::string scratch;
  const std::string_view v = NormaliseValue(value, scratch);
  // Writes come section by section, as reads do: the last one found is tried
  // first. Find gives it split.
  const Section* const known = Find(section);
  const size_t at = known ? static_cast<size_t>(known - sections_.data()) : AddSection(section, 16);
  SetKey(sections_[at], key, v);
}

std::string ProfileFile::Text() const {
  Parsed();
  size_t size = data_.size() + 2;
  for (const Block& a : added_) size += a.size;
  size += 2 * keptLines_;
  std::string out;
  out.reserve(size);
  out.append(data_, 0, bom_);
  auto put = [&out](const Line& line) {
    out.append(line.text);
    switch (line.term) {
      case Term::None: break;
      case Term::Lf: out.push_back('\n'); break;
      case Term::Cr: out.push_back('\r'); break;
      case Term::CrLf: out.append("\r\n"); break;
    }
  };
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (i > 0) put(s.header);
    if (!s.split) {
      out.append(s.raw);
      continue;
    }
    for (const Line& line : s.body) put(line);
    for (const Line& line : s.tail) put(line);
  }
  return out;
}

std::optional<std::string> ProfileFile::TextAfter(const ProfileLayout& layout, bool* changes) const {
  if (!layout.Usable() || changed_ || lockedWrites_ || !edits_.empty()) return std::nullopt;
  const std::string& l = layout.Text();
  // Nothing there: the writes add the sections one after the other.
  if (state_ == State::Missing || (state_ == State::Read && data_.empty())) {
    if (changes) *changes = true;
    return l;
  }
  if (state_ != State::Read || BomLength(data_) > 0) return std::nullopt;
  // One walk over the file's lines, as Parse and Split take them apart. The
  // layout's headers and key lines must come in its order, as they stand in
  // it: each is then the first of its name in the file, and each key line
  // the first of its key in its section, which the writes change. Blank
  // lines may come anywhere, other lines before the first section and after
  // a section's keys, and other sections (of names the layout has written
  // already or never writes) anywhere: the writes leave all those as they are.
  const char* const ob = data_.data();
  const char* const oe = ob + data_.size();
  const char* const lend = l.data() + l.size();
  // The new text is mostly the layout's, line for line: it is put together
  // from stretches of the layout's text and, between them, what differs
  // (lines of the file the writes keep, a line's own break).
  std::string out(data_.size() + l.size(), '\0');
  char* w = out.data();
  const char* lq = l.data();  // the layout's next line; its lines end in CR LF, and hold no other break
  const char* lc = lq;        // the layout's text before this is in out
  auto put = [&w](const char* from, const char* to) {
    std::memcpy(w, from, static_cast<size_t>(to - from));
    w += to - from;
  };
  // The file's bytes [from, to) in out, in place of nothing of the layout's.
  auto keep = [&](const char* from, const char* to) {
    if (from == to) return;
    put(lc, lq);
    put(from, to);
    lc = lq;
  };
  // A line of the layout taken, [lq, le) and its CR LF, for the file's line
  // [p, e) with its break [e, next): text is what the line holds now.
  auto take = [&](const char* le, const char* e, const char* next, const char* text, const char* textEnd) {
    const bool asLaidOut = text == lq && next - e == 2 && e[0] == '\r';  // its text and a CR LF
    if (!asLaidOut) {
      put(lc, lq);
      put(text, textEnd);
      put(e, next);
      lc = le + 2;
    }
    lq = le + 2;
  };
  bool keys = false;  // the layout's next line is a key line of the section the walk is in
  bool changed = false;
  for (const char* p = ob; p < oe;) {
    if (!keys) {
      // Until the layout's next section only headers count: the walk jumps
      // from one "[" that opens a line to the next, as Parse does.
      const char* b = p;
      for (;;) {
        b = static_cast<const char*>(std::memchr(b, '[', static_cast<size_t>(oe - b)));
        if (!b) break;
        const char* q = b;
        while (q > p && IsBlank(q[-1])) --q;
        if (q == p || q[-1] == '\r' || q[-1] == '\n') break;
        ++b;
      }
      if (!b) {
        keep(p, oe);
        p = oe;
        break;
      }
      while (b > p && IsBlank(b[-1])) --b;
      keep(p, b);
      p = b;
    }
    const char* e = p;
    const char* a = p;  // the file's line and the layout's, taken together as long as they agree
    const char* b = lq;
    if (keys) {
      while (a < oe && *a == *b && *b != '=') ++a, ++b;
    }
    if (keys && *b == '=' && a < oe && *a == '=') {
      // The key line the layout expects next, "KEY=" as it stands in it.
      const char* const v = b + 1;  // a key holds no "="
      for (++a, ++b; a < oe && *a == *b && *b != '\r'; ++a, ++b) {
      }
      e = a;
      while (e < oe && *e != '\r' && *e != '\n') ++e;
      const char* le = b;
      while (*le != '\r') ++le;
      const char* const next = e == oe ? e : e + (*e == '\r' && e + 1 < oe && e[1] == '\n' ? 2 : 1);
      const std::string_view ov(p + (v - lq), static_cast<size_t>(e - p - (v - lq))), nv(v, static_cast<size_t>(le - v));
      // A value that is the new one but for blanks at either end stays as it
      // stands; one that ends in blanks is written again, the same bytes.
      const bool same = e == a && *b == '\r';  // the line is the layout's, byte for byte
      const bool kept = same ? Trim(ov).size() == nv.size() : Trim(ov) == nv;
      changed = changed || !kept;
      if (kept && !same)
        take(le, e, next, p, e);
      else
        take(le, e, next, lq, le);
      keys = lq < lend && *lq != '[';
      p = next;
      continue;
    }
    while (e < oe && *e != '\r' && *e != '\n') ++e;
    const char* const next = e == oe ? e : e + (*e == '\r' && e + 1 < oe && e[1] == '\n' ? 2 : 1);
    const char* f = p;
    while (f < e && IsBlank(*f)) ++f;
    if (f < e && *f == '[') {
      if (keys) return std::nullopt;  // a section ends before its keys: the writes would add them
      const char* le = lq;
      while (le < lend && *le != '\r') ++le;
      if (e - p == le - lq && std::memcmp(p, lq, static_cast<size_t>(e - p)) == 0) {
        take(le, e, next, lq, le);
        keys = true;  // a section of the layout has keys
        p = next;
        continue;
      }
      // Another section: left as it is, unless it is the first of a name
      // the layout writes later, or of one it was asked for and has not.
      // A line that opens no section is a line of the one the walk is in.
      const auto name = SectionName(Trim(std::string_view(p, static_cast<size_t>(e - p))));
      if (name && (layout.WritesLater(*name, static_cast<size_t>(lq - l.data())) || layout.AskedFor(*name)))
        return std::nullopt;
    } else if (f < e && keys) {
      return std::nullopt;  // not the key line the layout expects next
    }
    keep(p, next);  // a blank line, or one the writes do not touch
    p = next;
  }
  if (lq < lend) return std::nullopt;  // sections or keys the file does not hold: the writes would add them
  put(lc, lend);
  out.resize(static_cast<size_t>(w - out.data()));
  if (changes) *changes = changed;
  return out;
}

std::optional<bool> ProfileFile::SaveLaidOut(const ProfileLayout& layout) {
  if (!lock_ || !plan_) return std::nullopt;
  bool changes = false;
  std::optional<std::string> after = TextAfter(layout, &changes);
  if (!after) return std::nullopt;
  std::string& text = *after;
  error_.clear();
  // As Save: the lock held since the read leaves the file as it was read.
  std::optional<SavePlan> plan = std::move(plan_);
  plan_.reset();
  if (!changes) {
    lock_.reset();
    return true;  // the writes would change nothing
  }
  if (static_cast<long long>(text.size()) > kMaxProfileFileBytes) {
    error_ = "it would grow past 16 MiB";
    return false;
  }
  // So found under the lock held since the read, if it holds the folder (as Save).
  plan->missing = lock_ && lock_->Folder() >= 0 && state_ == State::Missing;
  if (!ReplaceAsPlanned(*plan, text, &error_, lock_.get())) return false;
  data_ = std::move(text);
  state_ = State::Read;
  parsed_ = false;  // taken apart again only if something looks
  lock_.reset();
  return true;
}

void ProfileLayout::WriteSection(std::string_view section, std::span<const ProfileFile::KeyValue> writes) {
  if (writes.empty() || !usable_) return;
  auto plain = [](std::string_view name) {
    return !name.empty() && !IsBlank(name.front()) && !IsBlank(name.back()) && NameCharsWritable(name);
  };
  bool ok = true;
  uint64_t lengths = 0;  // the lengths of the keys so far, below 64: a key is only another's twin at its length
  for (size_t i = 0; ok && i < writes.size(); ++i) {
    const std::string_view key = writes[i].key;
    ok = plain(key) && key.front() != '[';
    const uint64_t length = key.size() < 64 ? uint64_t{1} << key.size() : 0;
    if (length == 0 || (lengths & length) != 0)
      for (size_t j = 0; ok && j < i; ++j) ok = !SameNoCase(writes[j].key, key);
    lengths |= length;
  }
  if (!ok) {
    usable_ = false;
    return;
  }
  AddSection(section, writes.size(), [&](size_t i) { return writes[i].key; },
             [&](size_t i) { return writes[i].value; });
}

void ProfileLayout::WriteSection(std::string_view section, const Keys& keys, std::span<const std::string_view> values) {
  const size_t count = std::min(keys.List().size(), values.size());
  if (count == 0 || !usable_) return;
  if (!keys.Plain()) {
    usable_ = false;
    return;
  }
  AddSection(section, count, [&](size_t i) { return keys.List()[i]; }, [&](size_t i) { return values[i]; });
}

template <typename Key, typename Value>
void ProfileLayout::AddSection(std::string_view section, size_t count, Key key, Value value) {
  if (section.empty() || IsBlank(section.front()) || IsBlank(section.back()) || !NameCharsWritable(section)) {
    usable_ = false;
    return;
  }
  size_t size = section.size() + 4;  // "[", "]" and the break
  for (size_t i = 0; i < count; ++i) size += key(i).size() + value(i).size() + 3;  // "=" and the break
  if (text_.empty()) text_.reserve(16 * 1024);
  const size_t start = text_.size();
  text_.resize(start + size);  // room enough: a value made one line is never longer
  char* p = text_.data() + start;
  auto put = [&p](std::string_view t) {
    if (!t.empty()) std::memcpy(p, t.data(), t.size());
    p += t.size();
  };
  *p++ = '[';
  // A section twice is looked for once all are written (Usable).
  names_.push_back({NoCaseHash(section), start + 1, section.size()});
  put(section);
  put("]\r\n");
  std::string scratch;
  for (size_t i = 0; i < count; ++i) {
    put(key(i));
    *p++ = '=';
    put(NormaliseValue(value(i), scratch));
    put("\r\n");
  }
  text_.resize(static_cast<size_t>(p - text_.data()));
}

bool ProfileLayout::Usable() const {
  if (!usable_ || text_.empty()) return false;
  if (!twinsChecked_) {
    twinsChecked_ = true;
    std::vector<Name> sorted = names_;
    std::sort(sorted.begin(), sorted.end(), [](const Name& a, const Name& b) { return a.hash < b.hash; });
    const std::string_view t(text_);
    for (size_t i = 1; i < sorted.size() && usable_; ++i)
      usable_ = !(sorted[i].hash == sorted[i - 1].hash &&
                  SameNoCase(t.substr(sorted[i].at, sorted[i].size), t.substr(sorted[i - 1].at, sorted[i - 1].size)));
  }
  return usable_;
}

bool ProfileLayout::WritesLater(std::string_view section, size_t from) const {
  const size_t hash = NoCaseHash(section);
  for (const Name& n : names_)
    if (n.at > from && n.hash == hash && SameNoCase(std::string_view(text_).substr(n.at, n.size), section)) return true;
  return false;
}

bool ProfileLayout::HasSection(std::string_view section) const {
  const size_t hash = NoCaseHash(section);
  for (const Name& n : names_)
    if (n.hash == hash && SameNoCase(std::string_view(text_).substr(n.at, n.size), section)) return true;
  // A file that holds it would have answered otherwise: it is not laid out so.
  missing_.emplace_back(section);
  return false;
}

bool ProfileLayout::AskedFor(std::string_view section) const {
  for (const std::string& m : missing_)
    if (SameNoCase(m, section)) return true;
  return false;
}

bool ProfileFile::Save() {
  if (state_ == State::Unusable) return false;  // error_ says why since the read
  error_.clear();
  if (edits_.empty() && !lockedWrites_) return true;
  // The file the save writes, looked up and its folder listed once (by the
  // read, for a file that was not there by its name).
  std::optional<SavePlan> plan = std::move(plan_);
  plan_.reset();
  if (!plan) plan = PlanSave(path_);
  if (!plan) {
    error_ = "it is a link to a file outside its folder";
    return false;
  }
  const std::string& target = plan->target;
  // Read, change and replace follow one another among all writers of the
  // folder. Another writer may have saved since this file was read: then the
  // writes are made again on what the file holds now, so none is lost.
  // Held since the read (Locked), the lock leaves the file as it was read.
  std::optional<FolderLock> lock;
  std::optional<std::string> now;
  FileRead how = FileRead::Ok;
  if (!lock_) {
    lock.emplace(target);
    now = ReadSmallFileAsNamed(target, kMaxProfileFileBytes, &how);
    if (!now && how != FileRead::Missing) {
      error_ = DescribeFileRead(how);
      return false;
    }
  }
  const State nowState = lock_ ? state_ : now ? State::Read : State::Missing;
  if (nowState != state_ || (now && *now != data_)) {
    state_ = nowState;
    data_ = now ? std::move(*now) : std::string();
    Parse();
    changed_ = false;
    for (size_t at = 0; at < edits_.size();) {
      std::string_view part[3];
      for (std::string_view& p : part) {
        size_t n;
        std::memcpy(&n, edits_.data() + at, sizeof n);
        p = std::string_view(edits_.data() + at + sizeof n, n);
        at += sizeof n + n;
      }
      Apply(part[0], part[1], part[2]);
    }
  }
  if (!changed_) {
    edits_.clear();
    lockedWrites_ = false;
    lock_.reset();
    return true;
  }
  std::string text = Text();
  if (static_cast<long long>(text.size()) > kMaxProfileFileBytes) {
    error_ = "it would grow past 16 MiB";
    return false;
  }
  // Missing as read under the lock (held since the read, or taken for the
  // save), and only a lock that holds the folder keeps it so: without one the
  // replace looks again (a file or a link may have come meanwhile).
  const FolderLock* held = lock_ ? lock_.get() : lock ? &*lock : nullptr;
  plan->missing = held && held->Folder() >= 0 && (lock_ ? state_ == State::Missing : !now && how == FileRead::Missing);
  if (!ReplaceAsPlanned(*plan, text, &error_, held)) return false;
  data_ = std::move(text);
  state_ = State::Read;
  parsed_ = false;  // taken apart again only if something looks
  edits_.clear();
  changed_ = false;
  // Later writes are kept and made again on what the file then holds.
  lockedWrites_ = false;
  lock_.reset();
  return true;
}

}  // namespace platform
