// Texts that name files. On Windows they are UTF-8, taken from the system's UTF-16 command line
// and folders, so a path in any script survives whatever the ANSI code page is; elsewhere they
// are the bytes the system hands over. These turn such a text into a path for the file layer.
#pragma once

#include <filesystem>
#include <string>

namespace Module1 {

std::filesystem::path pathFromText(const std::string& text);

// The short name on a database's first line as such a text: the database is Windows-1252, so on
// Windows its bytes are converted from that code page explicitly; elsewhere they stay as they are.
std::string nameFromDatabase(const std::string& bytes);

#ifdef _WIN32
// UTF-16 and UTF-8, as the system's wide calls and these texts hold them.
std::string utf8FromWide(const std::wstring& text);
std::wstring wideFromUtf8(const std::string& text);
#endif

}  // namespace Module1
