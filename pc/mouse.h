#pragma once
// The DOS mouse driver (int 33h) and the mouse behind it, on the serial port's interrupt
// line 4: the driver's event call runs on the main thread when that interrupt is delivered.
#include <cstdint>

namespace pc {

// The event routine: condition bits (1 moved, 2 left pressed, 4 left released, 8 right
// pressed, 16 right released, 128 wheel turned), the button bits (1 left, 2 right) and the
// position. Each change the host saw is one call, in order.
using MouseHandler = void (*)(uint16_t condition, uint16_t buttons, int16_t x, int16_t y);

uint16_t mouse_reset(uint16_t* buttons = nullptr);                // function 0: 0xFFFF when present
void mouse_setpos(int16_t x, int16_t y);                          // function 4
void mouse_xrange(int16_t min, int16_t max);                      // function 7
void mouse_yrange(int16_t min, int16_t max);                      // function 8
void mouse_seteventhandler(uint16_t mask, MouseHandler handler);  // function 0x0C
void mouse_setratio(int16_t horizontal, int16_t vertical);        // function 0x0F, mickeys per 8 pixels
void mouse_setdoublespeed(uint16_t threshold);                    // function 0x13
// The wheel's notches delivered since the last call (function 3's wheel counter); positive
// turned away from the user.
int16_t mouse_wheelmoved();
constexpr uint16_t kMouseWheel = 0x80;

// From the host: relative motion in mickeys, an absolute position, the buttons.
void mouse_motion(int dx, int dy);
void mouse_position(int x, int y);
void mouse_buttons(uint16_t buttons);
void mouse_wheel(int notches);
// The program went idle: it has read the last button or wheel change, so the next may come.
void mouse_idle();
// The program has an event routine installed, and every change reported so far that it
// asked for has been delivered to it (none waits in the queue).
bool mouse_handler_installed();
bool mouse_events_delivered();

// Power on: the driver's interrupt routine on line 4, unmasked.
void reset_mouse();

}  // namespace pc
