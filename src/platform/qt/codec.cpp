/*
 * Converts between QString and the program's byte texts, with no state kept between calls. Both
 * code page functions share one table for 0x80..0x9F and take other codes up to 0xFF as equal to
 * their Unicode value. Messages are tried as UTF-8 first and fall back to the code page.
 */
#include "platform/qt/codec.h"

#include <QStringDecoder>

namespace platform {
namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString FromCp1252(const std::string& bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (unsigned char c : bytes) {
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80]) out.append(QChar(kHigh[c - 0x80]));
    else out.append(QChar(static_cast<char16_t>(c)));
  }
  return out;
}

std::string ToCp1252(const QString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    // Codes in 0x80..0x9F pass only where the table holds 0: U+0081 goes back to 0x81, but U+0080
    // becomes '?', because byte 0x80 stands for U+20AC.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u <= 0x9F && !kHigh[u - 0x80])) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] && kHigh[i] == u) mapped = static_cast<char>(0x80 + i);
    out.push_back(mapped);
  }
  return out;
}

std::optional<std::string> FileNameFromText(const QString& text) {
  if (!text.isValidUtf16() || text.contains(QChar(0))) return std::nullopt;
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString FromMessageBytes(const std::string& bytes) {
  // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
  // bytes, so a lone 0xE9 is read as U+00E9 from the code page.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return utf8.hasError() ? FromCp1252(bytes) : text;
}

}  // namespace platform
