/*
 * Turns D-Bus signals and replies into two yes/no states, inhibited and locked, and calls back
 * only when one of them flips. Both classes subscribe first and ask for the current state
 * afterwards, so a change in between is not missed. The state questions go out asynchronously, and
 * pending_ holds the latest one; resetting it cancels the callback of the earlier question. The
 * callbacks get a raw pointer to the object, so it must stay at its address while its slots live.
 * Both start from false, so a first answer of false calls nobody.
 */
#include "idle/linux/session_state.h"

#include <unistd.h>

#include <cstring>
#include <utility>

namespace fs::idle {
namespace {

constexpr const char* kGnomeSession = "org.gnome.SessionManager";
constexpr const char* kGnomeSessionPath = "/org/gnome/SessionManager";
// gnome-session's inhibit flag for "idle" (1 log out, 2 switch user, 4 suspend, 8 idle).
constexpr uint32_t kInhibitIdle = 8;
constexpr const char* kPowerManagement = "org.freedesktop.PowerManagement";
constexpr const char* kPowerInhibitPath = "/org/freedesktop/PowerManagement/Inhibit";
constexpr const char* kPowerInhibit = "org.freedesktop.PowerManagement.Inhibit";

constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindSession = "org.freedesktop.login1.Session";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// A match that could not be added comes back as an empty slot. The callers store it all the same,
// and that signal is then simply not heard.
BusSlot matchSignal(sd_bus* bus, const char* sender, const char* path, const char* interface, const char* member,
                    sd_bus_message_handler_t handler, void* userdata) {
  sd_bus_slot* slot = nullptr;
  if (sd_bus_match_signal(bus, &slot, sender, path, interface, member, handler, userdata) < 0) return nullptr;
  return BusSlot(slot);
}

}  // namespace

// With no bus there is nothing to subscribe to, and the state stays at not inhibited. The changed
// callback is not run from inside this constructor: the question's answer arrives later through
// the loop, and finding no service reports false, which is already the state.
InhibitorWatch::InhibitorWatch(sd_bus* session, std::function<void(bool)> changed)
    : bus_(session), changed_(std::move(changed)) {
  if (!bus_) return;
  // Both services may start after us at log-in; ask again whenever one comes or goes.
  matches_.push_back(watchNameOwner(bus_, kGnomeSession, &InhibitorWatch::onAskAgain, this));
  matches_.push_back(watchNameOwner(bus_, kPowerManagement, &InhibitorWatch::onAskAgain, this));
  matches_.push_back(matchSignal(bus_, kGnomeSession, kGnomeSessionPath, kGnomeSession, "InhibitorAdded",
                                 &InhibitorWatch::onAskAgain, this));
  matches_.push_back(matchSignal(bus_, kGnomeSession, kGnomeSessionPath, kGnomeSession, "InhibitorRemoved",
                                 &InhibitorWatch::onAskAgain, this));
  matches_.push_back(matchSignal(bus_, kPowerManagement, kPowerInhibitPath, kPowerInhibit, "HasInhibitChanged",
                                 &InhibitorWatch::onHasInhibitChanged, this));
  ask();
}

// A service came or went, or gnome-session's inhibitors changed: ask again.
int InhibitorWatch::onAskAgain(sd_bus_message*, void* self, sd_bus_error*) {
  static_cast<InhibitorWatch*>(self)->ask();
  return 0;
}

int InhibitorWatch::onHasInhibitChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* watch = static_cast<InhibitorWatch*>(self);
  int inhibited = 0;
  // The signal counts only while the power manager is the service being asked. When gnome-session
  // answers instead, its state must not be overwritten by the other service. source_ thus serves
  // as the mark of the chosen service as well as its description.
  if (watch->source_ == kPowerInhibit && sd_bus_message_read(message, "b", &inhibited) >= 0)
    watch->report(inhibited != 0);
  return 0;
}

void InhibitorWatch::ask() {
  // A newer question replaces one still unanswered: its answer would be older.
  pending_.reset();
  sd_bus_slot* slot = nullptr;
  int sent = -1;
  // gnome-session wins when both names are owned. The owner checks block briefly; only the
  // question itself is asynchronous.
  if (nameHasOwner(bus_, kGnomeSession)) {
    source_ = "gnome-session IsInhibited";
    sent = sd_bus_call_method_async(bus_, &slot, kGnomeSession, kGnomeSessionPath, kGnomeSession, "IsInhibited",
                                    &InhibitorWatch::onAnswer, this, "u", kInhibitIdle);
  } else if (nameHasOwner(bus_, kPowerManagement)) {
    source_ = kPowerInhibit;
    sent = sd_bus_call_method_async(bus_, &slot, kPowerManagement, kPowerInhibitPath, kPowerInhibit, "HasInhibit",
                                    &InhibitorWatch::onAnswer, this, "");
  } else {
    source_.clear();
    // The service that inhibited may have just left the bus without a last signal, so its
    // inhibition is lifted here.
    report(false);
    return;
  }
  // When sending fails, the last reported state stands until the next signal prompts a new
  // question.
  if (sent >= 0) pending_.reset(slot);
}

int InhibitorWatch::onAnswer(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* watch = static_cast<InhibitorWatch*>(self);
  int inhibited = 0;
  // An error reply also arrives here and is no answer: the last known state is kept rather than
  // taken as not inhibited.
  if (!sd_bus_message_is_method_error(reply, nullptr) && sd_bus_message_read(reply, "b", &inhibited) >= 0)
    watch->report(inhibited != 0);
  return 0;
}

// Signals and answers often repeat the known state; only a flip goes on to the callback. The new
// state is stored before the call.
void InhibitorWatch::report(bool inhibited) {
  if (inhibited == inhibited_) return;
  inhibited_ = inhibited;
  changed_(inhibited);
}

// Locked is put together from up to two buses, and each part works without the other: without a
// system bus or a logind session, the screen saver signals alone decide.
LockWatch::LockWatch(sd_bus* session, sd_bus* system, std::function<void(bool)> changed)
    : system_(system), changed_(std::move(changed)) {
  // The desktop's own lock or blank screen (GNOME Shell, KDE, xfce4-screensaver and others).
  if (session) {
    // No sender is given, so the signal is accepted from whichever program provides the interface.
    // The freedesktop interface is matched at two object paths because desktops differ in where
    // they put it.
    for (const auto& [service, path] : {std::pair{"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver"},
                                        std::pair{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"},
                                        std::pair{"org.freedesktop.ScreenSaver", "/ScreenSaver"}})
      matches_.push_back(matchSignal(session, nullptr, path, service, "ActiveChanged",
                                     &LockWatch::onScreenSaverActive, this));
  }
  // logind: this session's lock hint and whether it is the active one of its seat.
  if (!system_) return;
  sd_bus_message* reply = nullptr;
  int called = sd_bus_call_method(system_, kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                  "GetSessionByPID", nullptr, &reply, "u", static_cast<uint32_t>(::getpid()));
  // A process run by the user's service manager belongs to no login session, so the lookup by PID
  // fails there. With "auto", logind picks the session itself.
  if (called < 0)
    called = sd_bus_call_method(system_, kLogind, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                "GetSession", nullptr, &reply, "s", "auto");
  if (called < 0) return;
  BusMessage owned(reply);
  const char* path = nullptr;
  if (sd_bus_message_read(reply, "o", &path) < 0 || !path) return;
  // The path read above points into the reply, which is released at the end of the constructor, so
  // it is copied for the later calls.
  sessionPath_ = path;
  matches_.push_back(matchSignal(system_, kLogind, sessionPath_.c_str(), kProperties, "PropertiesChanged",
                                 &LockWatch::onLogindChanged, this));
  readLogind();
}

int LockWatch::onScreenSaverActive(sd_bus_message* message, void* self, sd_bus_error*) {
  auto* watch = static_cast<LockWatch*>(self);
  int active = 0;
  if (sd_bus_message_read(message, "b", &active) < 0) return 0;
  watch->screenSaverActive_ = active != 0;
  watch->report();
  return 0;
}

// The signal's first argument names the interface whose properties changed. The rest is not
// parsed; a full read follows instead, which also covers properties that are announced as changed
// without their value.
int LockWatch::onLogindChanged(sd_bus_message* message, void* self, sd_bus_error*) {
  const char* interface = nullptr;
  if (sd_bus_message_read(message, "s", &interface) >= 0 && interface && !std::strcmp(interface, kLogindSession))
    static_cast<LockWatch*>(self)->readLogind();
  return 0;
}

// Asks for all properties of the session at once, so both flags come from the same moment. A read
// still under way is dropped in favour of this one.
void LockWatch::readLogind() {
  pending_.reset();
  sd_bus_slot* slot = nullptr;
  if (sd_bus_call_method_async(system_, &slot, kLogind, sessionPath_.c_str(), kProperties, "GetAll",
                               &LockWatch::onLogindProperties, this, "s", kLogindSession) >= 0)
    pending_.reset(slot);
}

// Walks the name-to-variant dictionary in the reply. The flags are stored after the loop, so a
// value that cannot be read leaves the earlier state in place.
int LockWatch::onLogindProperties(sd_bus_message* reply, void* self, sd_bus_error*) {
  auto* watch = static_cast<LockWatch*>(self);
  if (sd_bus_message_is_method_error(reply, nullptr)) return 0;
  // A session that does not say is taken as unlocked and active.
  bool locked = false;
  bool active = true;
  if (sd_bus_message_enter_container(reply, 'a', "{sv}") < 0) return 0;
  while (sd_bus_message_enter_container(reply, 'e', "sv") > 0) {
    const char* name = nullptr;
    if (sd_bus_message_read(reply, "s", &name) < 0) return 0;
    int value = 0;
    // Each entry must be read or skipped completely, as sd-bus refuses to leave a container that
    // still has unread content.
    if (!std::strcmp(name, "LockedHint") || !std::strcmp(name, "Active")) {
      if (sd_bus_message_read(reply, "v", "b", &value) < 0) return 0;
      (!std::strcmp(name, "LockedHint") ? locked : active) = value != 0;
    } else if (sd_bus_message_skip(reply, "v") < 0) {
      return 0;
    }
    if (sd_bus_message_exit_container(reply) < 0) return 0;
  }
  watch->logindLocked_ = locked;
  watch->logindInactive_ = !active;
  watch->report();
  return 0;
}

// Any one of the three reasons is enough. If the screen saver becomes active and LockedHint
// follows, the callback runs once with true; if the screen saver then ends while LockedHint is
// still set, nothing is reported until the hint clears too, and then false is.
void LockWatch::report() {
  const bool locked = logindLocked_ || logindInactive_ || screenSaverActive_;
  if (locked == locked_) return;
  locked_ = locked;
  changed_(locked);
}

}  // namespace fs::idle
