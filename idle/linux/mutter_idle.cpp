// GNOME (X11 and Wayland): mutter's IdleMonitor. An idle watch fires each time the idle time
// passes its interval; a user-active watch fires once, at the next input. Both fire as signals
// to the connection that added them, so all calls go over the one session bus connection.
#include "idle/linux/idle_source.h"
#include "idle/linux/sd_handles.h"

namespace fs::idle {
namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

class MutterIdle final : public IdleSource {
 public:
  explicit MutterIdle(sd_bus* bus) : bus_(bus) {
    sd_bus_slot* slot = nullptr;
    if (sd_bus_match_signal(bus_, &slot, kService, kPath, kInterface, "WatchFired", &MutterIdle::onFired, this) >= 0)
      fired_.reset(slot);
    gone_ = watchNameOwner(bus_, kService, &MutterIdle::onOwnerChanged, this);
  }
  ~MutterIdle() override { stop(); }

  std::string description() const override { return "GNOME org.gnome.Mutter.IdleMonitor"; }

  void watch(std::chrono::milliseconds wait) override {
    stop();
    wait_ = wait;
    idleWatch_ = addIdleWatch(static_cast<uint64_t>(wait.count()));
  }

  void stop() override {
    for (uint32_t* watch : {&idleWatch_, &activeWatch_}) {
      if (*watch) remove(*watch);
      *watch = 0;
    }
  }

 private:
  // A new watch's id; 0 when the call failed.
  static uint32_t watchId(int called, sd_bus_message* reply) {
    if (called < 0) return 0;
    BusMessage owned(reply);
    uint32_t id = 0;
    return sd_bus_message_read(reply, "u", &id) >= 0 ? id : 0;
  }
  uint32_t addIdleWatch(uint64_t interval) {
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(bus_, kService, kPath, kInterface, "AddIdleWatch", nullptr, &reply, "t", interval);
    return watchId(called, reply);
  }
  uint32_t addUserActiveWatch() {
    sd_bus_message* reply = nullptr;
    const int called = sd_bus_call_method(bus_, kService, kPath, kInterface, "AddUserActiveWatch", nullptr, &reply, "");
    return watchId(called, reply);
  }

  void remove(uint32_t watch) {
    // No answer is awaited.
    sd_bus_call_method_async(bus_, nullptr, kService, kPath, kInterface, "RemoveWatch", nullptr, nullptr, "u", watch);
  }

  static int onOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    if (nameOwnerGone(message)) static_cast<MutterIdle*>(self)->reportLost();
    return 0;
  }

  static int onFired(sd_bus_message* message, void* data, sd_bus_error*) {
    auto* self = static_cast<MutterIdle*>(data);
    uint32_t id = 0;
    if (sd_bus_message_read(message, "u", &id) < 0 || id == 0) return 0;
    if (id == self->idleWatch_) {
      self->reportIdle();
      self->activeWatch_ = self->addUserActiveWatch();
      // Input between the idle signal and the new watch would otherwise go unseen.
      sd_bus_message* reply = nullptr;
      if (self->activeWatch_ && sd_bus_call_method(self->bus_, kService, kPath, kInterface, "GetIdletime", nullptr,
                                                   &reply, "") >= 0) {
        BusMessage owned(reply);
        uint64_t idleTime = 0;
        if (sd_bus_message_read(reply, "t", &idleTime) >= 0 && idleTime < static_cast<uint64_t>(self->wait_.count())) {
          self->remove(self->activeWatch_);
          self->activeWatch_ = 0;
          self->reportActive();
        }
      }
    } else if (id == self->activeWatch_) {
      self->activeWatch_ = 0;  // user-active watches fire once
      self->reportActive();
    }
    return 0;
  }

  sd_bus* bus_;
  BusSlot fired_;
  BusSlot gone_;
  std::chrono::milliseconds wait_{0};
  uint32_t idleWatch_ = 0;
  uint32_t activeWatch_ = 0;
};

}  // namespace

std::unique_ptr<IdleSource> mutterIdleSource(sd_bus* session) {
  if (!session || !nameHasOwner(session, kService)) return nullptr;
  return std::make_unique<MutterIdle>(session);
}

}  // namespace fs::idle
