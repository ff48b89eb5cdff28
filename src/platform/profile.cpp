#include "platform/profile.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// One physical line of the file: [begin, end) is its text, [end, next) its line break.
struct Line {
  size_t begin, end, next;
};

std::vector<Line> SplitLines(const std::string& data, size_t start) {
  std::vector<Line> lines;
  size_t i = start;
  while (i < data.size()) {
    size_t b = i;
    while (i < data.size() && data[i] != '\r' && data[i] != '\n') ++i;
    size_t e = i;
    if (i < data.size()) {
      if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') i += 2;
      else ++i;
    }
    lines.push_back({b, e, i});
  }
  return lines;
}

// The section a trimmed line opens, if it is a section header.
std::optional<std::string_view> SectionName(std::string_view t) {
  if (t.empty() || t[0] != '[') return std::nullopt;
  size_t close = t.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(t.substr(1, close - 1));
}

struct Parsed {
  std::string data;
  std::vector<Line> lines;
};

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

// Locates the first section called section: the index of its header line,
// or lines.size() when there is none.
size_t FindSection(const Parsed& p, std::string_view section) {
  for (size_t i = 0; i < p.lines.size(); ++i) {
    std::string_view t = Trim(std::string_view(p.data).substr(p.lines[i].begin, p.lines[i].end - p.lines[i].begin));
    if (auto name = SectionName(t); name && SameNoCase(*name, section)) return i;
  }
  return p.lines.size();
}

struct KeyHit {
  size_t line;
  std::string_view keyText;  // trimmed key as spelled in the file
  std::string_view value;    // trimmed raw value
};

// Walks the key lines of the section that starts at header; calls f for each
// key line with '=' until f returns true. Returns the last non-blank line of
// the section (the header itself when it is empty).
template <typename F>
size_t WalkSection(const Parsed& p, size_t header, F&& f) {
  size_t lastNonBlank = header;
  for (size_t i = header + 1; i < p.lines.size(); ++i) {
    std::string_view t = Trim(std::string_view(p.data).substr(p.lines[i].begin, p.lines[i].end - p.lines[i].begin));
    if (t.empty()) continue;
    if (SectionName(t)) break;
    lastNonBlank = i;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) continue;
    if (f(KeyHit{i, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))})) return lastNonBlank;
  }
  return lastNonBlank;
}

std::optional<Parsed> Load(const std::string& path) {
  auto data = ReadSmallFile(path, kMaxProfileFileBytes);
  if (!data) return std::nullopt;
  const size_t bom = BomLength(*data);
  Parsed p{std::move(*data), {}};
  p.lines = SplitLines(p.data, bom);
  return p;
}

// A value as it is stored: one line, no leading blanks.
std::string NormaliseValue(const std::string& value) {
  std::string v = value;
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
  return out.substr(b);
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
    std::string_view v = Trim(t.substr(eq + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    const size_t nul = v.find('\0');
    if (nul != std::string_view::npos) v = v.substr(0, nul);
    if (v.size() > kProfileValueMax) v = v.substr(0, kProfileValueMax);
    result.assign(v);
    return true;
  });
  return result;
}

bool ProfileWrite(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& path) {
  std::string resolved = ResolvePath(path);
  std::string v = NormaliseValue(value);
  Parsed p;
  struct stat st;
  if (::stat(resolved.c_str(), &st) == 0) {
    // A folder, a device or a file too big to read is never written over.
    if (!S_ISREG(st.st_mode)) return false;
    auto loaded = Load(resolved);
    if (!loaded) return false;
    p = std::move(*loaded);
  }
  std::string out;
  size_t header = FindSection(p, section);
  if (header == p.lines.size()) {
    out = p.data;
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += "\r\n";
    out += "[" + section + "]\r\n" + key + "=" + v + "\r\n";
  } else {
    std::optional<KeyHit> hit;
    size_t last = WalkSection(p, header, [&](const KeyHit& k) {
      if (!SameNoCase(k.keyText, key)) return false;
      hit = k;
      return true;
    });
    if (hit) {
      if (hit->value == v) return true;  // already so: leave the file alone
      const Line& ln = p.lines[hit->line];
      out = p.data.substr(0, ln.begin) + std::string(hit->keyText) + "=" + v + p.data.substr(ln.end);
    } else {
      const Line& ln = p.lines[last];
      std::string lineBreak = (ln.next > ln.end) ? "" : "\r\n";
      out = p.data.substr(0, ln.next) + lineBreak + key + "=" + v + "\r\n" + p.data.substr(ln.next);
    }
  }
  return ReplaceFileAtomically(resolved, out);
}

}  // namespace platform

namespace platform {
bool ProfileHasSection(const std::string& section, const std::string& path) {
  auto data = ReadSmallFile(path, kMaxProfileFileBytes);
  return data && FindSectionBody(*data, section) != nullptr;
}
}  // namespace platform
