#pragma once
// Texts inside the program are bytes in the Windows-1252 code page, as the
// level files hold them; the window system speaks Unicode. File names are
// the file system's: UTF-8.
#include <QString>
#include <optional>
#include <string>

namespace platform {
// The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become U+0081 ... and back, so text passes a text box unchanged.
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);  // other characters outside the code page become '?'

// A file name as the player typed it, in UTF-8; nullopt for text that is no
// name (broken UTF-16 or a NUL), which is refused rather than changed.
std::optional<std::string> FileNameFromText(const QString& text);

// A message that may hold file names: taken as UTF-8 when it is valid UTF-8
// (plain ASCII is both), otherwise as Windows-1252 text from a level file.
QString FromMessageBytes(const std::string& bytes);
}  // namespace platform
