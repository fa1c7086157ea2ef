// The names of the config file's temporary files: a dot, a tilde, then lower-case hex digits,
// as many as the final name is long (at least 8), so a name that fits never fails for its
// temporary one. The next good write removes what a killed write left, by the same pattern.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace fs {

// How many names a write tries before it gives up: each taken name (by a link, a folder or a
// file of someone else's) costs one.
constexpr int TEMPORARY_NAME_ATTEMPTS = 16;

// A fresh temporary name for a file named `fileName`. The names need not be secret: the file is
// made only where nothing stands (CREATE_NEW, O_EXCL) and a taken name is passed over, so they
// need only differ between runs and from one name to the next.
std::string temporaryNameFor(const std::string& fileName);

// Whether a file name is one of the temporary names for files named `fileName`.
bool isTemporaryFor(const std::string& name, const std::string& fileName);

// Where the bytes of the next temporary names come from (each call gives the bytes for one
// name, one hex digit each): by default a generator of the standard library seeded from the
// clocks and the run's own addresses; a test that plants files under the names to come gives
// its own. Nothing resets it.
void setTemporaryNameBytes(std::function<std::string(std::size_t count)> next);

}  // namespace fs
