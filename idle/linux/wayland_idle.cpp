// ext-idle-notify-v1 (KDE Plasma, newer wlroots desktops) or, where only that exists,
// org_kde_kwin_idle (sway 1.7, older wlroots). Both honour the compositor's own idle inhibitors
// (a video played full screen, a presentation): no idle event comes while one is held.
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "idle/linux/idle_source.h"
#include "idle/linux/sd_handles.h"

namespace fs::idle {
namespace {

// Waits for the desktop's idle and active events on a private Wayland connection served by the
// sd-event loop. connect() binds one seat and whichever idle protocols the compositor announces.
// watch() then asks for a notice after a given wait. When the socket becomes readable,
// onReadable() dispatches what arrived, and the static callbacks turn it into reportIdle() or
// reportActive(). A broken connection ends in reportLost() instead. connect() must have succeeded
// before watch() is called, since watch() uses the seat and the display unchecked.
class WaylandIdle final : public IdleSource {
 public:
  WaylandIdle() = default;
  ~WaylandIdle() override {
    stop();
    // The event source watches the display's descriptor, so it goes before wl_display_disconnect
    // closes that descriptor. The proxies also go first, as they belong to the connection.
    readable_.reset();
    if (notifier_) ext_idle_notifier_v1_destroy(notifier_);
    if (kdeIdle_) org_kde_kwin_idle_destroy(kdeIdle_);
    if (seat_) wl_seat_destroy(seat_);
    if (registry_) wl_registry_destroy(registry_);
    if (display_) wl_display_disconnect(display_);
  }

  bool connect(sd_event* event) {
    display_ = wl_display_connect(nullptr);
    if (!display_) return false;
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The round trip waits until the compositor has announced its globals, so global() has filled
    // in the seat and managers before the next line tests them. A failure here or below leaves
    // what was made to the destructor.
    if (wl_display_roundtrip(display_) < 0) return false;
    if (!seat_ || (!notifier_ && !kdeIdle_)) return false;
    sd_event_source* readable = nullptr;
    if (sd_event_add_io(event, &readable, wl_display_get_fd(display_), EPOLLIN, &WaylandIdle::onReadable, this) < 0)
      return false;
    readable_.reset(readable);
    return true;
  }

  std::string description() const override {
    return notifier_ ? "Wayland ext-idle-notify-v1" : "Wayland org_kde_kwin_idle";
  }

  void watch(std::chrono::milliseconds wait) override {
    // Dropping the previous request first keeps at most one alive, so an old wait cannot report
    // beside the new one.
    stop();
    const auto ms = static_cast<uint32_t>(wait.count());
    // Where both protocols were bound, the ext one is used, as description() also says.
    if (notifier_) {
      notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, ms, seat_);
      ext_idle_notification_v1_add_listener(notification_, &kNotificationListener, this);
    } else {
      timeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, ms);
      org_kde_kwin_idle_timeout_add_listener(timeout_, &kTimeoutListener, this);
    }
    // Requests wait in the client's buffer and the loop watches only for input, so without this
    // flush the compositor might not hear of the request.
    wl_display_flush(display_);
  }

  // Can be repeated: the cleared pointers make a second call destroy nothing. The display is
  // tested because the destructor also comes here after a failed connection.
  void stop() override {
    if (notification_) ext_idle_notification_v1_destroy(notification_);
    if (timeout_) org_kde_kwin_idle_timeout_release(timeout_);
    notification_ = nullptr;
    timeout_ = nullptr;
    if (display_) wl_display_flush(display_);
  }

 private:
  static int onReadable(sd_event_source*, int, uint32_t events, void* data) {
    auto* self = static_cast<WaylandIdle*>(data);
    while (wl_display_prepare_read(self->display_) != 0) wl_display_dispatch_pending(self->display_);
    // A hang-up with nothing left to read is the compositor's end, as is a broken connection.
    const bool readFailed = wl_display_read_events(self->display_) < 0;
    if (readFailed || wl_display_dispatch_pending(self->display_) < 0 ||
        ((events & (EPOLLHUP | EPOLLERR)) && !(events & EPOLLIN))) {
      // The loop reports a hang-up for as long as it lasts, so the source is switched off to keep
      // this from running again and again.
      sd_event_source_set_enabled(self->readable_.get(), SD_EVENT_OFF);
      self->reportLost();
      return 0;
    }
    // Sends any requests the callbacks queued during the dispatch.
    wl_display_flush(self->display_);
    return 0;
  }

  // Runs during the dispatch for each global announced. The null tests keep the first of each
  // kind, so with two seats only the first one announced is watched.
  static void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* self = static_cast<WaylandIdle*>(data);
    if (!std::strcmp(interface, ext_idle_notifier_v1_interface.name) && !self->notifier_)
      self->notifier_ = static_cast<ext_idle_notifier_v1*>(
          wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (!std::strcmp(interface, org_kde_kwin_idle_interface.name) && !self->kdeIdle_)
      self->kdeIdle_ = static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
    else if (!std::strcmp(interface, wl_seat_interface.name) && !self->seat_)
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
  // Has nothing to do but must exist: libwayland aborts when an event meets a null handler.
  static void globalRemove(void*, wl_registry*, uint32_t) {}
  static void idled(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdle*>(data)->reportIdle(); }
  static void resumed(void* data, ext_idle_notification_v1*) { static_cast<WaylandIdle*>(data)->reportActive(); }
  static void kdeIdled(void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdle*>(data)->reportIdle(); }
  static void kdeResumed(void* data, org_kde_kwin_idle_timeout*) { static_cast<WaylandIdle*>(data)->reportActive(); }

  // libwayland keeps the pointer to a listener, not a copy, hence static storage. The entries
  // follow the order of the protocol's events.
  static constexpr wl_registry_listener kRegistryListener{&WaylandIdle::global, &WaylandIdle::globalRemove};
  static constexpr ext_idle_notification_v1_listener kNotificationListener{&WaylandIdle::idled, &WaylandIdle::resumed};
  static constexpr org_kde_kwin_idle_timeout_listener kTimeoutListener{&WaylandIdle::kdeIdled, &WaylandIdle::kdeResumed};

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  ext_idle_notifier_v1* notifier_ = nullptr;
  org_kde_kwin_idle* kdeIdle_ = nullptr;
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle_timeout* timeout_ = nullptr;
  EventSource readable_;
};

}  // namespace

std::unique_ptr<IdleSource> waylandIdleSource(sd_event* event) {
  // An unset or empty variable ends the attempt here, as wl_display_connect(nullptr) would
  // otherwise try the default socket name, wayland-0.
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) return nullptr;
  auto source = std::make_unique<WaylandIdle>();
  if (!source->connect(event)) return nullptr;
  return source;
}

}  // namespace fs::idle
