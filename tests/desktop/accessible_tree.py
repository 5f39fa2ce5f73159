#!/usr/bin/python3
"""Prints what assistive technology reads of the programs on this session's accessibility bus:
one line per accessible object, indented two blanks per level, as "role: name". It first turns
accessibility on, as a screen reader does when it starts, then waits until some application
shows a window holding `wanted` (the first argument) in a name, for at most ten seconds."""
import sys
import time

import dbus
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def turn_accessibility_on():
    bus = dbus.SessionBus()
    status = dbus.Interface(bus.get_object("org.a11y.Bus", "/org/a11y/bus"),
                            "org.freedesktop.DBus.Properties")
    status.Set("org.a11y.Status", "IsEnabled", dbus.Boolean(True))


def lines_of(node, depth, out):
    try:
        out.append("  " * depth + node.get_role_name() + ": " + (node.get_name() or ""))
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is not None and depth < 30:
                lines_of(child, depth + 1, out)
    except gi.repository.GLib.Error:
        pass  # an object that went away while it was read


def tree():
    out = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        lines_of(desktop.get_child_at_index(i), 0, out)
    return out


def main():
    wanted = sys.argv[1] if len(sys.argv) > 1 else ""
    turn_accessibility_on()
    deadline = time.monotonic() + 10
    lines = tree()
    while not any(wanted in line for line in lines) and time.monotonic() < deadline:
        time.sleep(0.2)
        lines = tree()
    print("\n".join(lines))


main()
