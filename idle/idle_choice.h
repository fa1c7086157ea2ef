#pragma once
// The user's choice for Linux sessions: whether the saver starts when the session is idle, and
// after how many minutes. It lives in a file of its own in the user's settings folder, beside
// (never inside) the settings dialog's files.
#include <optional>
#include <string>

namespace fs::idle {

constexpr int kMinWaitMinutes = 1;
constexpr int kMaxWaitMinutes = 120;
constexpr int kPlainDefaultWaitMinutes = 5;

struct IdleChoice {
  bool startOnIdle = true;
  int waitSeconds = kPlainDefaultWaitMinutes * 60;
};

// The choice file's name: "halmoor_idle.ini" for this build's identity.
std::string idleChoiceFileName();

// The wait when the user has chosen none: five minutes, or the longest whole number of minutes
// shorter than the desktop's own blank delay (in seconds, when it could be read), at least one.
int defaultWaitMinutes(std::optional<int> desktopDelaySeconds);

// Lines "start-on-idle=yes|no" and "wait-minutes=N"; a missing or unreadable value takes its
// default, a wait outside 1 to 120 minutes is brought to the nearer end.
IdleChoice parseIdleChoice(const std::string& text, std::optional<int> desktopDelaySeconds);
std::string formatIdleChoice(bool startOnIdle, int waitMinutes);

// A missing or unreadable file is the default choice.
IdleChoice readIdleChoice(const std::string& path, std::optional<int> desktopDelaySeconds);
// Writes a new file beside the old one and renames it over, so a failed write keeps the old choice.
// An empty path (no settings folder) saves nothing.
bool writeIdleChoice(const std::string& path, bool startOnIdle, int waitMinutes);

// What the user is told when the desktop blanks the screen no later than the saver would start
// (its delay in seconds); empty otherwise.
std::string desktopDelayNotice(int waitMinutes, std::optional<int> desktopDelaySeconds);

}  // namespace fs::idle
