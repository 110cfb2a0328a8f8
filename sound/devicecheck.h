#pragma once
// What the host's sound devices allow, told to the user in the window: playing without an
// output device goes on silently after one word; recording without an input cannot start.

// Before PLAY: the first time there is no output device, says so.
void playdevicecheck();
// Before RECORD and ANALYZ: false, after saying so, when there is no input device.
bool inputdevicecheck();
