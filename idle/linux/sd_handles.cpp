/*
 * Opens bus connections that run on the launcher's event loop, and answers who owns a bus name,
 * now or after a change.
 */
#include "idle/linux/sd_handles.h"

#include <string>

namespace fs::idle {
namespace {

// Yields either a connection already attached to the loop or null, never one that is open but
// unserved; a failed attach closes the connection again.
Bus attach(int opened, sd_bus* bus, sd_event* event) {
  Bus owned(opened >= 0 ? bus : nullptr);
  if (owned && sd_bus_attach_event(owned.get(), event, SD_EVENT_PRIORITY_NORMAL) < 0) owned.reset();
  return owned;
}

}  // namespace

Bus openSessionBus(sd_event* event) {
  sd_bus* bus = nullptr;
  const int opened = sd_bus_open_user(&bus);
  return attach(opened, bus, event);
}

Bus openSystemBus(sd_event* event) {
  sd_bus* bus = nullptr;
  const int opened = sd_bus_open_system(&bus);
  return attach(opened, bus, event);
}

// Blocks until the bus daemon answers. A failed call counts as no owner.
bool nameHasOwner(sd_bus* bus, const char* name) {
  sd_bus_message* reply = nullptr;
  if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", nullptr, &reply, "s", name) < 0)
    return false;
  BusMessage owned(reply);
  // sd-bus stores a D-Bus boolean in an int, so a bool here would be overrun.
  int has = 0;
  return sd_bus_message_read(reply, "b", &has) >= 0 && has;
}

// The arg0 condition makes the bus send changes of this one name only. Dropping the returned slot
// ends the watch; it is null when the match could not be added.
BusSlot watchNameOwner(sd_bus* bus, const char* name, sd_bus_message_handler_t handler, void* userdata) {
  const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                       "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                           name + "'";
  sd_bus_slot* slot = nullptr;
  if (sd_bus_add_match(bus, &slot, rule.c_str(), handler, userdata) < 0) return nullptr;
  return BusSlot(slot);
}

// The signal carries the name, the old owner and the new one. ":1.5" then "" means gone, while
// ":1.5" then ":1.9" is a handover and gives false. It reads from the start of the message, so
// call it before reading anything else.
bool nameOwnerGone(sd_bus_message* message) {
  const char* name = nullptr;
  const char* before = nullptr;
  const char* after = nullptr;
  return sd_bus_message_read(message, "sss", &name, &before, &after) >= 0 && after && !*after;
}

}  // namespace fs::idle
