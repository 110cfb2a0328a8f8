#pragma once
// The window's X connection, watched for its end. When the X server goes away, or the window
// is destroyed from outside, Xlib calls its error handlers and then ends the process itself;
// no event reaches the program, so the handlers take the program's emergency way out
// (pc::emergency_exit): the swap file goes and the unsaved samples are named.
namespace host {

// After SDL's X11 video driver has opened its connection; elsewhere (Wayland) nothing.
void watch_x_connection();

}  // namespace host
