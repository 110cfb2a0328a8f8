#pragma once
// The user's request to close the program's window. Unlike a signal it does not end the
// program by itself: the program decides (it asks first when work would be lost).
namespace pc {

void request_window_close();  // safe from any thread
// True once for each request.
bool take_window_close();
bool window_close_pending();

}  // namespace pc
