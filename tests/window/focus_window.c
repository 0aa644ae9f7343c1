/* Gives the keyboard focus to the window with this title, or (with "none") to no window at all, as a
   desktop does when the player switches to another program. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

#include "../smoke/find_window.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: focus_window TITLE|none\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "focus_window: no display\n");
        return 2;
    }
    Window w = None;
    if (strcmp(argv[1], "none") != 0) {
        w = findWindowTitled(d, DefaultRootWindow(d), argv[1]);
        if (!w) {
            fprintf(stderr, "focus_window: no window titled %s\n", argv[1]);
            return 1;
        }
    }
    XSetInputFocus(d, w, RevertToNone, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
