#pragma once
// Owning handles for libsystemd's event sources, bus match slots and messages, and the small
// bus helpers the launcher's reporters share.
#include <sys/epoll.h>
#include <systemd/sd-bus.h>
#include <systemd/sd-event.h>

#include <memory>

namespace fs::idle {

struct EventSourceRelease {
  void operator()(sd_event_source* source) const { sd_event_source_disable_unref(source); }
};
using EventSource = std::unique_ptr<sd_event_source, EventSourceRelease>;

struct BusSlotRelease {
  void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};
using BusSlot = std::unique_ptr<sd_bus_slot, BusSlotRelease>;

struct BusMessageRelease {
  void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using BusMessage = std::unique_ptr<sd_bus_message, BusMessageRelease>;

struct BusRelease {
  void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusRelease>;

// The user's session bus or the system bus, served by `event`; null where there is none.
Bus openSessionBus(sd_event* event);
Bus openSystemBus(sd_event* event);

// Whether a program owns `name` on the bus now.
bool nameHasOwner(sd_bus* bus, const char* name);

// Calls `handler` whenever `name` changes owner on the bus (it comes, goes or passes on).
BusSlot watchNameOwner(sd_bus* bus, const char* name, sd_bus_message_handler_t handler, void* userdata);
// In such a handler: whether the name is left without an owner.
bool nameOwnerGone(sd_bus_message* message);

}  // namespace fs::idle
