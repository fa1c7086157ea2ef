// The settings files' own file layer: reads that a FIFO, a device or a huge file cannot stall or
// flood, and a write that goes to a fresh file of its own before it replaces the old one. The
// portable code's one use of the system's calls, each OS in a file of its own:
// file_access_posix.cpp and file_access_win32.cpp (docs/architecture.md says why).
#pragma once

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>

namespace fs {

// A settings file is a line or two; anything longer is no settings file and reads as none.
constexpr std::size_t SETTINGS_FILE_LIMIT = 4096;

// The whole of the regular file at `path` when it holds at most `limit` bytes; nothing when it
// cannot be read, is no regular file (opening it never waits) or is longer.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

// Whether the file at `path` can be opened for reading; opening it never waits (a FIFO with no
// writer opens at once).
bool canOpenForReading(const std::string& path);

// What opening a file as a stream of bytes found.
enum class StreamOpen { Opened, Folder, NotAFile, Failed };

// Opens the regular file at `path` into `in` (binary) without ever waiting. On POSIX the name is
// opened non-blocking, the open file's type checked, and the stream opened on that same open
// file (/dev/fd), so a FIFO put in the file's place cannot stall the reader; nothing but a
// regular file is read. `error` holds the system's errno when it failed.
StreamOpen openFileStream(const std::string& path, std::ifstream& in, int& error);

// Makes the folder at `path` and every missing folder above it, each of them the user's alone
// (0700 on POSIX from the moment it exists, whatever the umask, as the XDG rules ask); folders
// already there stay as they are. True when the folder is there at the end.
bool makePrivateFolders(const std::string& path);

// Replaces the file at `path` with `bytes`: written to a new file beside it under a fresh name no
// longer than the file's own (startup/temporary_names; created only if nothing, not even a link,
// is there; readable by every user), flushed, then renamed over it. On failure the new file is
// removed and the old one stays as it was. After a success, temporary files that killed runs
// left beside it are removed.
bool replaceFile(const std::string& path, const std::string& bytes);

}  // namespace fs
