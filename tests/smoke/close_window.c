/* Asks a window to close the way a desktop's close button does (WM_DELETE_WINDOW), by its title. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

#include "find_window.h"

/* Exits 2 on wrong usage or no display, 1 when no window has the title, and 0 once the request is
   sent. */
int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: close_window TITLE\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "close_window: no display\n");
        return 2;
    }
    /* Searches from the default root window, so a nested window matches too; the first match in
       tree order wins. */
    Window w = findWindowTitled(d, DefaultRootWindow(d), argv[1]);
    if (!w) {
        fprintf(stderr, "close_window: no window titled %s\n", argv[1]);
        return 1;
    }
    XEvent e;
    memset(&e, 0, sizeof e);
    /* A WM_PROTOCOLS client message whose first long is WM_DELETE_WINDOW is the standard close
       request; format 32 makes data.l the valid view. */
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    /* Pushes the queued event to the server before the connection closes. */
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
