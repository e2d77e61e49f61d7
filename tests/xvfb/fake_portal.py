"""A small desktop portal for the real-window tests: org.freedesktop.portal.Settings on the
session bus given in DBUS_SESSION_BUS_ADDRESS, serving org.freedesktop.appearance's contrast and
reduced-motion. Run by Debian's /usr/bin/python3 (python3-dbus, python3-gi).

  fake_portal.py MODE CONTRAST MOTION
MODE: "new" answers ReadOne and Read; "old" has no ReadOne (a portal from before it); "nokeys"
knows neither key (an older desktop); "malformed" answers with a text where a number belongs;
"silent" never answers. SIGUSR1 flips the contrast
and announces it with SettingChanged. The line "ready" on stdout says the name is owned.
"""

import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"


class Portal(dbus.service.Object):
    def __init__(self, bus, mode, values):
        super().__init__(bus, PATH)
        self.mode = mode
        self.values = values
        self.held = []  # the answers a silent portal never sends

    def value(self, namespace, key):
        if namespace != APPEARANCE or key not in self.values:
            raise dbus.exceptions.DBusException(
                "no such setting", name="org.freedesktop.portal.Error.NotFound")
        if self.mode == "malformed":
            return dbus.String("high", variant_level=1)
        return dbus.UInt32(self.values[key], variant_level=1)

    @dbus.service.method(IFACE, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def ReadOne(self, namespace, key, reply, error):
        if self.mode == "old":
            error(dbus.exceptions.DBusException(
                "no ReadOne", name="org.freedesktop.DBus.Error.UnknownMethod"))
        elif self.mode == "silent":
            self.held.append(reply)
        else:
            try:
                reply(self.value(namespace, key))
            except dbus.exceptions.DBusException as e:
                error(e)

    @dbus.service.method(IFACE, in_signature="ss", out_signature="v",
                         async_callbacks=("reply", "error"))
    def Read(self, namespace, key, reply, error):
        if self.mode == "silent":
            self.held.append(reply)
            return
        try:
            value = self.value(namespace, key)
        except dbus.exceptions.DBusException as e:
            error(e)
            return
        # The older call's answer: the value in a variant in a variant.
        reply(value if self.mode == "malformed" else dbus.UInt32(value, variant_level=2))

    @dbus.service.signal(IFACE, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass

    def flip(self):
        self.values["contrast"] = 1 - self.values["contrast"]
        self.SettingChanged(APPEARANCE, "contrast",
                            dbus.UInt32(self.values["contrast"], variant_level=1))
        print("changed", flush=True)
        return True


def main():
    mode, contrast, motion = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    values = {} if mode == "nokeys" else {"contrast": contrast, "reduced-motion": motion}
    portal = Portal(bus, mode, values)
    name = dbus.service.BusName(NAME, bus)  # noqa: F841 -- kept while the loop runs
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, portal.flip)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    main()
