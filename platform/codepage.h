// The system's code page, Windows-1252: the portable code keeps texts as its bytes, and the
// adapters convert only where a text meets the toolkit or a UTF-8 record.
#pragma once

#include <string>

namespace fs {

// Windows-1252 bytes to UTF-8 (undefined codes become U+FFFD).
std::string windows1252ToUtf8(const std::string& bytes);

// UTF-8 to Windows-1252 bytes; a character the code page lacks becomes "?".
std::string utf8ToWindows1252(const std::string& utf8);

}  // namespace fs
