/*
 * Reads, writes and words the idle-start choice, kept as a small key=value text. Reading goes from
 * file to text to parseIdleChoice, which falls back key by key, so a damaged line costs only its
 * own setting. Writing clamps the wait to the same limits as reading and puts the text in place
 * through a temporary file. The desktop's blank delay shapes only the default wait and the notice;
 * it does not override minutes the file gives.
 */
#include "idle/idle_choice.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "identity_values.h"

namespace fs::idle {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::optional<bool> readSwitch(const std::string& value) {
  const std::string v = lowered(value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") return true;
  if (v == "no" || v == "false" || v == "off" || v == "0") return false;
  return std::nullopt;
}

// Whole minutes only, digits alone (no sign, no locale): "5", "15".
std::optional<int> readMinutes(const std::string& value) {
  // Six digits at most keep the sum within int: "999999" is still computed exactly, then clamped
  // to 120. A longer number counts as unreadable and takes the default instead.
  if (value.empty() || value.size() > 6) return std::nullopt;
  int minutes = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    minutes = minutes * 10 + (c - '0');
  }
  return std::clamp(minutes, kMinWaitMinutes, kMaxWaitMinutes);
}

std::string spokenSeconds(int seconds) {
  // 120 reads as "2 minutes", but 90 stays "90 seconds", so nothing is rounded.
  if (seconds % 60 == 0) {
    const int minutes = seconds / 60;
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
  }
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

}  // namespace

std::string idleChoiceFileName() { return std::string(FS_ID_DEVNAME) + "_idle.ini"; }

int defaultWaitMinutes(std::optional<int> desktopDelaySeconds) {
  if (!desktopDelaySeconds || *desktopDelaySeconds <= 0) return kPlainDefaultWaitMinutes;
  // Taking one off before dividing keeps the wait strictly shorter than the delay: 300 seconds
  // give 299 / 60 = 4 minutes, 301 give 5. Delays up to 60 seconds give 0, which the clamp raises
  // to 1.
  const int shorter = (*desktopDelaySeconds - 1) / 60;
  return std::clamp(shorter, kMinWaitMinutes, kPlainDefaultWaitMinutes);
}

IdleChoice parseIdleChoice(const std::string& text, std::optional<int> desktopDelaySeconds) {
  std::optional<bool> on;
  std::optional<int> minutes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = lowered(trimmed(line.substr(0, equals)));
    const std::string value = trimmed(line.substr(equals + 1));
    // The last line with a key wins, even when its value is unreadable: that clears the earlier
    // one and brings back the default.
    if (key == "start-on-idle") on = readSwitch(value);
    if (key == "wait-minutes") minutes = readMinutes(value);
  }
  IdleChoice choice;
  choice.startOnIdle = on.value_or(true);
  choice.waitSeconds = minutes.value_or(defaultWaitMinutes(desktopDelaySeconds)) * 60;
  return choice;
}

std::string formatIdleChoice(bool startOnIdle, int waitMinutes) {
  return std::string("# ") + FS_ID_SCREENSAVER_NAME + ": start when the session is idle\n" +
         "start-on-idle=" + (startOnIdle ? "yes" : "no") + "\n" +
         "wait-minutes=" + std::to_string(std::clamp(waitMinutes, kMinWaitMinutes, kMaxWaitMinutes)) + "\n";
}

IdleChoice readIdleChoice(const std::string& path, std::optional<int> desktopDelaySeconds) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  // The choice is a few lines; anything longer is not ours.
  std::string content = text.str().substr(0, 4096);
  return parseIdleChoice(content, desktopDelaySeconds);
}

bool writeIdleChoice(const std::string& path, bool startOnIdle, int waitMinutes) {
  // No settings folder: nowhere to save, and no temporary file in the working folder.
  if (path.empty()) return false;
  // Two dialogs saving at once each write a file of their own.
  std::random_device random;
  const std::string temporary = path + ".new-" + std::to_string(random());
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << formatIdleChoice(startOnIdle, waitMinutes);
    // Closing flushes what is still buffered, so a failed write shows in the stream's state before
    // the rename can replace the old choice.
    file.close();
    if (!file) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string desktopDelayNotice(int waitMinutes, std::optional<int> desktopDelaySeconds) {
  if (!desktopDelaySeconds || *desktopDelaySeconds <= 0) return {};
  // A tie still gets the notice: with a wait of 5 minutes, a delay of 300 seconds is reported and
  // 301 is not.
  if (*desktopDelaySeconds > waitMinutes * 60) return {};
  return "The desktop blanks the screen after " + spokenSeconds(*desktopDelaySeconds) +
         " of inactivity, before the saver would start. Choose a shorter wait, or a longer "
         "blank delay in the desktop's settings.";
}

}  // namespace fs::idle
