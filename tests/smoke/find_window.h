/* Finds a window by its exact title anywhere under `w`, for the small X tools the window tests use.
   0 when there is none. */
#pragma once

#include <X11/Xlib.h>
#include <string.h>

static Window findWindowTitled(Display* d, Window w, const char* title) {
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
        for (unsigned int i = 0; i < n && !found; ++i) found = findWindowTitled(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}
