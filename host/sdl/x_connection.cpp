#include "host/sdl/x_connection.h"

#include <dlfcn.h>

#include "pc/machine.h"

namespace host {
namespace {

// Xlib's handler types, with its structures left opaque: SDL loads the library itself, so
// the program neither includes nor links it.
using IoErrorHandler = int (*)(void* display);
using ErrorHandler = int (*)(void* display, void* event);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

int connection_lost(void*) { pc::emergency_exit("the window's X connection is gone"); }

// An error that reaches the last handler (SDL guards its own requests that may fail) comes
// from a window or picture destroyed behind the program's back; Xlib's own handler would end
// the process at once.
int request_failed(void*, void*) {
    pc::emergency_exit("the window was destroyed from outside, or its X server failed a request");
}

}  // namespace

void watch_x_connection() {
    // The copy SDL loaded, never a second one.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto set_io = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    auto set_error = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (set_io) set_io(connection_lost);
    if (set_error) set_error(request_failed);
    dlclose(xlib);  // only the reference taken here: SDL keeps the library loaded
}

}  // namespace host
