#!/usr/bin/python3
# A stand-in for fcitx5's controller on the session bus: one group with a US layout, Pinyin and
# a Russian layout, Pinyin selected. Every SetCurrentIM call is printed, one per line.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.fcitx.Fcitx.Controller1"


class Controller(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/controller")
        self.current = "pinyin"

    @dbus.service.method(INTERFACE, out_signature="s")
    def CurrentInputMethod(self):
        return self.current

    @dbus.service.method(INTERFACE, out_signature="s")
    def CurrentInputMethodGroup(self):
        return "Default"

    @dbus.service.method(INTERFACE, in_signature="s", out_signature="sa(ss)")
    def InputMethodGroupInfo(self, name):
        return ("us", [("keyboard-ru", ""), ("pinyin", ""), ("keyboard-us", "")])

    @dbus.service.method(INTERFACE, in_signature="s")
    def SetCurrentIM(self, name):
        self.current = name
        print(name, flush=True)


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
controller = Controller(bus)
name = dbus.service.BusName("org.fcitx.Fcitx5", bus)
print("ready", flush=True)
GLib.MainLoop().run()
