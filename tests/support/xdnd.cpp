#include "xdnd.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>

namespace testsupport {
namespace {

// Only a failure detector: a target that has not answered a step within this long.
constexpr int kAnswerMs = 10000;
constexpr long kVersion = 5;

// A path as a file URI, every byte outside the unreserved ones percent-encoded.
std::string fileuri(const std::string& path) {
    std::string uri = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        uri += plain ? std::string(1, char(c)) : std::string(escaped);
    }
    return uri;
}

struct Drag {
    Display* d;
    Window source, target;
    Atom enter, position, status, drop, finished, selection, urilist, copy;

    void send(Atom type, long l1, long l2, long l3, long l4) const {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = type;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(source);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(d, target, False, NoEventMask, &e);
        XFlush(d);
    }
    // The next event for the source, or false after kAnswerMs without one.
    bool next(XEvent& e) const {
        for (int waited = 0; !XPending(d); waited += 50) {
            if (waited >= kAnswerMs) return false;
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
        }
        XNextEvent(d, &e);
        return true;
    }
    // Hands the list over as the target asked for it.
    void answer(const XSelectionRequestEvent& r, const std::string& list) const {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        reply.xselection.property = None;
        if (r.target == urilist) {
            XChangeProperty(d, r.requestor, r.property, urilist, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            reply.xselection.property = r.property;
        }
        XSendEvent(d, r.requestor, False, NoEventMask, &reply);
        XFlush(d);
    }
};

long dropversion(Display* d, Window w) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = -1;
    if (XGetWindowProperty(d, w, XInternAtom(d, "XdndAware", False), 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        version = std::min(kVersion, long(*reinterpret_cast<unsigned long*>(data)));
    if (data) XFree(data);
    return version;
}

}  // namespace

bool xdnd_drop(const std::string& display, unsigned long window, const std::vector<std::string>& paths) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Window target = Window(window), root = DefaultRootWindow(d);
    long version = dropversion(d, target);
    if (version < 0) {
        XCloseDisplay(d);
        return false;
    }
    Drag drag{d,
              XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0),
              target,
              XInternAtom(d, "XdndEnter", False),
              XInternAtom(d, "XdndPosition", False),
              XInternAtom(d, "XdndStatus", False),
              XInternAtom(d, "XdndDrop", False),
              XInternAtom(d, "XdndFinished", False),
              XInternAtom(d, "XdndSelection", False),
              XInternAtom(d, "text/uri-list", False),
              XInternAtom(d, "XdndActionCopy", False)};
    XSetSelectionOwner(d, drag.selection, drag.source, CurrentTime);
    std::string list;
    for (const std::string& p : paths) list += fileuri(p) + "\r\n";
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(d, target, root, 10, 10, &x, &y, &child);
    drag.send(drag.enter, version << 24, long(drag.urilist), None, None);
    drag.send(drag.position, 0, long(x) << 16 | y, CurrentTime, long(drag.copy));
    bool dropped = false, finished = false;
    for (XEvent e; !finished && drag.next(e);) {
        if (e.type == ClientMessage && e.xclient.message_type == drag.status && !dropped) {
            if (!(e.xclient.data.l[1] & 1)) break;  // the window does not take it
            drag.send(drag.drop, 0, CurrentTime, None, None);
            dropped = true;
        } else if (e.type == SelectionRequest) {
            drag.answer(e.xselectionrequest, list);
        } else if (e.type == ClientMessage && e.xclient.message_type == drag.finished) {
            finished = true;
        }
    }
    XDestroyWindow(d, drag.source);
    XCloseDisplay(d);
    return finished;
}

}  // namespace testsupport
