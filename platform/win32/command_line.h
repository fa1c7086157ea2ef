// The argument part of a Windows command line.
#pragma once

#include <string>
#include <vector>

namespace fs::win32 {

// What follows the program's own name at the start of `commandLine`, and the blanks after it;
// the rest is kept exactly as given, quotes and inner blanks included. A quoted name ends at its
// closing quote. An unquoted one may hold blanks (Windows passes the line as its caller wrote it,
// and screen savers are started by their long name or by its 8.3 alias): it is the longest head,
// ended by a blank or the end, that names one of `ownPaths` (the module's long path and its
// short form), compared as file names are, without regard to case; a relative head names a path
// it ends, or that it resolves to. When no head names the program, the name ends at the first
// blank.
std::wstring commandText(const std::wstring& commandLine, const std::vector<std::wstring>& ownPaths);

// This program's own paths: the module's long path and, where the volume keeps 8.3 names, its
// short form.
std::vector<std::wstring> ownModulePaths();

}  // namespace fs::win32
