#!/usr/bin/python3
# A desktop's idle inhibitors on the session bus, for the launcher's checks: gnome-session's
# (IsInhibited, InhibitorAdded/Removed) or the power manager's (HasInhibit, HasInhibitChanged).
# Usage: fake_inhibitor.py gnome|power CONTROL-FIFO
# Each line "on" or "off" read from CONTROL-FIFO takes or drops the one inhibitor.
import os
import sys
import threading

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

kind, control = sys.argv[1], sys.argv[2]
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
state = {"on": False}


class GnomeSession(dbus.service.Object):
    @dbus.service.method("org.gnome.SessionManager", in_signature="u", out_signature="b")
    def IsInhibited(self, flags):
        return bool(state["on"] and flags & 8)

    @dbus.service.signal("org.gnome.SessionManager", signature="o")
    def InhibitorAdded(self, path):
        pass

    @dbus.service.signal("org.gnome.SessionManager", signature="o")
    def InhibitorRemoved(self, path):
        pass


class PowerInhibit(dbus.service.Object):
    @dbus.service.method("org.freedesktop.PowerManagement.Inhibit", out_signature="b")
    def HasInhibit(self):
        return state["on"]

    @dbus.service.signal("org.freedesktop.PowerManagement.Inhibit", signature="b")
    def HasInhibitChanged(self, on):
        pass


if kind == "gnome":
    name = dbus.service.BusName("org.gnome.SessionManager", bus)
    service = GnomeSession(bus, "/org/gnome/SessionManager")
else:
    name = dbus.service.BusName("org.freedesktop.PowerManagement", bus)
    service = PowerInhibit(bus, "/org/freedesktop/PowerManagement/Inhibit")


def switch(on):
    state["on"] = on
    if kind == "gnome":
        (service.InhibitorAdded if on else service.InhibitorRemoved)(dbus.ObjectPath("/org/gnome/SessionManager/Inhibitor1"))
    else:
        service.HasInhibitChanged(on)
    return False


def read_control():
    with os.fdopen(os.open(control, os.O_RDWR), "r") as lines:
        for line in lines:
            GLib.idle_add(switch, line.strip() == "on")


threading.Thread(target=read_control, daemon=True).start()
GLib.MainLoop().run()
