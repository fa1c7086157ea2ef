// Paths between the portable code, which holds them as UTF-8 text, and the system's UTF-16 names:
// converted directly by the port's one conversion (platform/unicode), never through the ANSI code
// page, which cannot spell every name. An ill-formed part or a lone surrogate becomes U+FFFD.
#pragma once

#include <string>

namespace fs::win32 {

std::wstring widePath(const std::string& utf8);
std::string pathText(const std::wstring& wide);

// The running program's own path, however long; empty if the system cannot give it.
std::wstring modulePath();

}  // namespace fs::win32
