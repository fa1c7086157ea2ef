// Texts that name files are kept in the system's own form: on Windows UTF-8, taken from the wide
// calls (so any name a user's Downloads folder holds can be opened); elsewhere the bytes the
// system hands over. These turn them into paths for the file layer and back.
#pragma once

#include <filesystem>
#include <string>

namespace gradewell {

std::filesystem::path pathFromText(const std::string& text);

// The short name as a text of the system's form: a database file's bytes are in the system's
// ANSI code page on Windows, and are taken as they are elsewhere.
std::string textFromFileBytes(const std::string& bytes);

#ifdef _WIN32
std::string textFromWide(const std::wstring& wide);
std::wstring wideFromText(const std::string& text);
#endif

}  // namespace gradewell
