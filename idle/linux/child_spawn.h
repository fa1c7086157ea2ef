#pragma once
// Starting a child program from the launcher's process.
#include <spawn.h>
#include <sys/types.h>

namespace fs::idle {

// Starts `program` (looked up on the PATH when `searchPath`) with `argv` and our environment, with
// no signal blocked: the launcher blocks SIGCHLD for its event loop, and a child must not inherit
// that mask. `files` may be null. Returns posix_spawn's error, 0 when the child started.
int spawnWithNoSignalBlocked(pid_t& pid, const char* program, bool searchPath, const posix_spawn_file_actions_t* files,
                             char* const argv[]);

}  // namespace fs::idle
