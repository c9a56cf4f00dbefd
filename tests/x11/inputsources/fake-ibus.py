#!/usr/bin/python3
# A stand-in for the IBus daemon on the bus it is started on: Pinyin selected, the active
# engines a Russian layout, Pinyin and a US layout. Every SetGlobalEngine call is printed.
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

ENGINES = ["xkb:ru::rus", "libpinyin", "xkb:us::eng"]


def description(name):
    # An engine description starts with its type name, its attachments and its name.
    return dbus.Struct(("IBusEngineDesc", dbus.Dictionary({}, signature="sv"), name, name, ""), variant_level=1)


class IBus(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/IBus")
        self.current = "libpinyin"

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if name == "GlobalEngine":
            return description(self.current)
        if name == "ActiveEngines":
            return dbus.Array([description(engine) for engine in ENGINES], signature="v", variant_level=1)
        raise dbus.exceptions.DBusException("no such property")

    @dbus.service.method("org.freedesktop.IBus", in_signature="s")
    def SetGlobalEngine(self, name):
        self.current = name
        print(name, flush=True)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
daemon = IBus(bus)
name = dbus.service.BusName("org.freedesktop.IBus", bus)
print("ready", flush=True)
GLib.MainLoop().run()
