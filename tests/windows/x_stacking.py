#!/usr/bin/env python3
"""Whether one X window is stacked above another: x_stacking.py <window above> <window below>.

Takes the ids xdotool prints; compares the top-level windows that hold them in the root window's
stacking order (no window manager runs in the tests, so the programs' windows are the root's children).
Prints both places, bottom first, and exits 0 when the first is above the second.
"""
import ctypes
import ctypes.util
import sys

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [ctypes.c_void_p]


def tree(display, window):
    """(parent, children bottom to top) of a window."""
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        sys.exit("no window %d" % window)
    listed = [children[i] for i in range(count.value)]
    if children:
        x11.XFree(children)
    return parent.value, listed


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("no X display")
    root = x11.XDefaultRootWindow(display)
    order = tree(display, root)[1]
    places = []
    for window in (int(sys.argv[1]), int(sys.argv[2])):
        while window not in order:
            window = tree(display, window)[0]
            if window in (0, root):
                sys.exit("window %s is not under the root" % sys.argv[1])
        places.append(order.index(window))
    print("stacking places, bottom first: %d and %d of %d" % (places[0], places[1], len(order)))
    sys.exit(0 if places[0] > places[1] else 1)


main()
