/* Gives the keyboard focus to the window with this title, or (with "none") to no window at all, as a
   desktop does when the player switches to another program. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>

static Window find(Display* d, Window w, const char* title) {
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) {
        int match = strcmp(name, title) == 0;
        XFree(name);
        if (match) return w;
    }
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i) found = find(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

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
        w = find(d, DefaultRootWindow(d), argv[1]);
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
