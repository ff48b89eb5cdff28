#pragma once
// Texts inside the program are bytes in the Windows-1252 code page, as the
// level files hold them; the window system speaks Unicode.
#include <QString>
#include <string>

namespace platform {
QString FromCp1252(const std::string& bytes);
std::string ToCp1252(const QString& text);  // characters outside the code page become '?'
}  // namespace platform
