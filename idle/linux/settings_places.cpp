/*
 * Finds the desktop's blank delay by running gsettings and parsing what it prints, and builds the
 * path of the choice file from the environment. Whatever goes wrong on the way to the delay, from
 * another desktop to an odd answer, ends as no value, so callers handle one case only.
 */
#include "idle/linux/settings_places.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "identity/settings_folder.h"
#include "idle/idle_choice.h"
#include "idle/linux/child_spawn.h"

namespace fs::idle {
namespace {

// gsettings' answer, read for at most three seconds: a stuck settings daemon must not hold up the
// launcher's start.
std::optional<std::string> gsettingsGet(const char* schema, const char* key) {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 below gives it the write end as
  // its standard output, and that copy stays open.
  if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>("gsettings"), const_cast<char*>("get"), const_cast<char*>(schema),
                  const_cast<char*>(key), nullptr};
  pid_t pid = 0;
  const int spawned = spawnWithNoSignalBlocked(pid, "gsettings", true, &files, argv);
  // Our copy of the write end has to be closed as well, or the read below would never see the end
  // of the output.
  posix_spawn_file_actions_destroy(&files);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  std::string answer;
  // One deadline for the whole answer: each round waits only for the time left, so output that
  // trickles in cannot extend it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool ended = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd readable{out[0], POLLIN, 0};
    const int ready = ::poll(&readable, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended = true;
      break;
    }
    answer.append(buffer, static_cast<size_t>(got));
  }
  ::close(out[0]);
  // A child that ran out of time is killed first, so that the wait below can reap it.
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Text from a cut-off read or a failed gsettings, as for an unknown key, is dropped and not
  // parsed.
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

}  // namespace

std::optional<int> desktopBlankDelaySeconds() {
  // Only GNOME (and the desktops built on its session) blanks after idle-delay.
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // The variable can list several names, such as "ubuntu:GNOME", hence a search inside it that
  // ignores case.
  if (!desktop || !::strcasestr(desktop, "GNOME")) return std::nullopt;
  const std::optional<std::string> answer = gsettingsGet("org.gnome.desktop.session", "idle-delay");
  if (!answer) return std::nullopt;
  // "uint32 300"
  const std::string text = *answer;
  // Takes the last word. In "uint32 300" plus a newline, end is 9 and start is 6, so three
  // characters from index 7 give "300". Without a blank, the whole text is the number.
  const size_t end = text.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return std::nullopt;
  const size_t start = text.find_last_of(" \t", end);
  const std::string number = text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
  char* stop = nullptr;
  errno = 0;
  const long seconds = std::strtol(number.c_str(), &stop, 10);
  // Rejects trailing characters and anything that would not fit an int. errno is cleared
  // beforehand because strtol sets it on overflow but never resets it.
  if (number.empty() || *stop || errno || seconds < 0 || seconds > 0x7fffffff) return std::nullopt;
  return static_cast<int>(seconds);
}

std::string userSettingsFolder() {
  return userSettingsFolderOf(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string idleChoicePath() {
  const std::string folder = userSettingsFolder();
  // An empty folder must stay an empty path; adding the slash and name would point at the root
  // directory.
  return folder.empty() ? std::string() : folder + "/" + idleChoiceFileName();
}

}  // namespace fs::idle
