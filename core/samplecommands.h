#pragma once
// The memory and disk box commands: loading, saving, placing, removing, renaming, marking.
#include <cstdint>
#include <string>

void loadcommand(int16_t id);  // 210 LOAD, 219 NameLd, 221 Revert
// A file or folder dropped on the window: a folder opens in the disk box, a file loads as
// NameLd loads it and shows in the active window.
void loaddropped(const std::string& path);
// 211 SAVE, 220 SaveC: 0 when the stop-sound step abandoned it, else 1.
int savecommand(int16_t id);
void placecommand();  // 213, 214, 217 once PendingWindow is set
void removecommand(int16_t type);
void renamecommand();
void addnoname();
void markcommand();
// Applied also when a disk rename was refused with its message; Refused when the dialog
// refused or the answer was empty, and then the caller ends.
enum class Renamed { Applied, Refused };
// index -1 means the box's selection.
Renamed renamedialog(const char* prompt, int16_t box, int16_t index, bool noname_check = false);
