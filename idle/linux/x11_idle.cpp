// Other X11 sessions (Xfce, MATE, Cinnamon, i3): the X server's IDLETIME counter (XSync), in
// milliseconds since the last input. One alarm, moved between "idle time reached the wait" and
// "idle time fell back under it", so the server wakes us only at those two moments.
#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include "idle/linux/idle_source.h"
#include "idle/linux/sd_handles.h"

namespace fs::idle {
namespace {

xcb_sync_int64_t int64Of(int64_t value) {
  xcb_sync_int64_t v;
  v.hi = static_cast<int32_t>(value >> 32);
  v.lo = static_cast<uint32_t>(value & 0xffffffffu);
  return v;
}

class X11Idle final : public IdleSource {
 public:
  X11Idle() = default;
  ~X11Idle() override {
    readable_.reset();
    if (connection_) xcb_disconnect(connection_);
  }

  bool connect(sd_event* event) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) return false;
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection_, &xcb_sync_id);
    if (!sync || !sync->present) return false;
    firstEvent_ = sync->first_event;
    std::free(xcb_sync_initialize_reply(connection_, xcb_sync_initialize(connection_, 3, 1), nullptr));
    xcb_sync_list_system_counters_reply_t* counters =
        xcb_sync_list_system_counters_reply(connection_, xcb_sync_list_system_counters(connection_), nullptr);
    if (!counters) return false;
    // Read on the wire's own layout: xcb's iterator takes the entry for 16 bytes (the C struct,
    // padded for its 64-bit field) where the wire has 14, and so misreads every name.
    const auto* entry = reinterpret_cast<const uint8_t*>(counters + 1);
    const auto* end = reinterpret_cast<const uint8_t*>(counters) + sizeof(*counters) + counters->length * 4u;
    for (uint32_t i = 0; i < counters->counters_len && entry + 14 <= end; ++i) {
      uint32_t counter;
      uint16_t length;
      std::memcpy(&counter, entry, 4);
      std::memcpy(&length, entry + 12, 2);
      if (entry + 14 + length > end) break;
      if (length == 8 && !std::memcmp(entry + 14, "IDLETIME", 8)) idleTime_ = counter;
      entry += (14 + length + 3) & ~3u;
    }
    std::free(counters);
    if (!idleTime_) return false;
    sd_event_source* readable = nullptr;
    if (sd_event_add_io(event, &readable, xcb_get_file_descriptor(connection_), EPOLLIN, &X11Idle::onReadable, this) < 0)
      return false;
    readable_.reset(readable);
    return true;
  }

  std::string description() const override { return "X11 XSync IDLETIME"; }

  void watch(std::chrono::milliseconds wait) override {
    wait_ = wait.count();
    armFor(true);
  }

  void stop() override {
    if (alarm_) xcb_sync_destroy_alarm(connection_, alarm_);
    alarm_ = 0;
    xcb_flush(connection_);
  }

 private:
  // For idle: fires once the idle time is at least the wait. For active: once it is below it,
  // at once when input came in between.
  void armFor(bool idle) {
    waitingForIdle_ = idle;
    armedValue_ = idle ? wait_ : wait_ - 1;
    const uint32_t mask = XCB_SYNC_CA_COUNTER | XCB_SYNC_CA_VALUE_TYPE | XCB_SYNC_CA_VALUE |
                          XCB_SYNC_CA_TEST_TYPE | XCB_SYNC_CA_DELTA | XCB_SYNC_CA_EVENTS;
    const uint32_t test = idle ? XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON : XCB_SYNC_TESTTYPE_NEGATIVE_COMPARISON;
    auto fill = [&](auto& values) {
      values.counter = idleTime_;
      values.valueType = XCB_SYNC_VALUETYPE_ABSOLUTE;
      values.value = int64Of(armedValue_);
      values.testType = test;
      values.delta = int64Of(0);
      values.events = 1;
    };
    if (!alarm_) {
      alarm_ = xcb_generate_id(connection_);
      xcb_sync_create_alarm_value_list_t values{};
      fill(values);
      xcb_sync_create_alarm_aux(connection_, alarm_, mask, &values);
    } else {
      xcb_sync_change_alarm_value_list_t values{};
      fill(values);
      xcb_sync_change_alarm_aux(connection_, alarm_, mask, &values);
    }
    xcb_flush(connection_);
  }

  static int onReadable(sd_event_source*, int, uint32_t, void* data) {
    static_cast<X11Idle*>(data)->drain();
    return 0;
  }

  void drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      if ((event->response_type & 0x7f) == firstEvent_ + XCB_SYNC_ALARM_NOTIFY) {
        const auto* notify = reinterpret_cast<xcb_sync_alarm_notify_event_t*>(event);
        const int64_t value = (static_cast<int64_t>(notify->alarm_value.hi) << 32) | notify->alarm_value.lo;
        // Only the arming in force: not a destroyed alarm's last word, nor one moved since.
        if (alarm_ && notify->alarm == alarm_ && notify->state != XCB_SYNC_ALARMSTATE_DESTROYED &&
            value == armedValue_) {
          const bool wasIdle = waitingForIdle_;
          armFor(!wasIdle);
          if (wasIdle) reportIdle(); else reportActive();
        }
      }
      std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
      sd_event_source_set_enabled(readable_.get(), SD_EVENT_OFF);
      reportLost();
    }
  }

  xcb_connection_t* connection_ = nullptr;
  uint8_t firstEvent_ = 0;
  xcb_sync_counter_t idleTime_ = 0;
  xcb_sync_alarm_t alarm_ = 0;
  int64_t wait_ = 0;
  int64_t armedValue_ = 0;
  bool waitingForIdle_ = true;
  EventSource readable_;
};

}  // namespace

std::unique_ptr<IdleSource> x11IdleSource(sd_event* event) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return nullptr;
  auto source = std::make_unique<X11Idle>();
  if (!source->connect(event)) return nullptr;
  return source;
}

}  // namespace fs::idle
