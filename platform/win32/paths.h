// Paths between the portable code, which holds them as UTF-8 text, and the system's UTF-16 names:
// converted directly, never through the ANSI code page, which cannot spell every name.
#pragma once

#include <string>

namespace fs::win32 {

std::wstring widePath(const std::string& utf8);
std::string pathText(const std::wstring& wide);

// The running program's own path, however long; empty if the system cannot give it.
std::wstring modulePath();

}  // namespace fs::win32
