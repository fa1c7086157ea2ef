// Paths as the portable code holds them: text. On Windows the text is UTF-8, since the system
// names files in UTF-16 and no code page holds every name; elsewhere it is the bytes the system
// gave.
#pragma once

#include <filesystem>
#include <string>

namespace fs {

// A file in a folder: the folder, the separator and the file name.
std::string fileInFolder(const std::string& folder, const std::string& fileName);

// The folder ("." when there is none) and the file name of `path`; either separator ends the
// folder.
void splitPath(const std::string& path, std::string& folder, std::string& name);

// The text as the standard library's path and back, never through the ANSI code page (on
// Windows through the port's UTF-8/UTF-16 conversion: an ill-formed part or a lone surrogate
// becomes U+FFFD instead of an exception).
std::filesystem::path pathOf(const std::string& text);
std::string textOfPath(const std::filesystem::path& path);

// A path within a message, whose texts are Windows-1252: on Windows a letter that code page
// lacks shows as "?"; elsewhere the path stays as it is.
std::string displayPath(const std::string& path);

}  // namespace fs
