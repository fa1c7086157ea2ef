/*
 * Starts a child with an empty signal mask; it would otherwise inherit the caller's, and signals
 * blocked there would stay blocked in it.
 */
#include "idle/linux/child_spawn.h"

#include <signal.h>

extern char** environ;

namespace fs::idle {

int spawnWithNoSignalBlocked(pid_t& pid, const char* program, bool searchPath, const posix_spawn_file_actions_t* files,
                             char* const argv[]) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int error = searchPath ? posix_spawnp(&pid, program, files, &attributes, argv, environ)
                               : posix_spawn(&pid, program, files, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  // Zero means started; otherwise this is the error number itself, not left in errno.
  return error;
}

}  // namespace fs::idle
