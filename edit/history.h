#pragma once
// The undo history: one list of steps for the whole program. A command that changes a sample
// calls changebegin before it touches it and changeend when it is done; Ctrl+Z and Ctrl+Y then
// step back and forth through what changed.
#include <climits>
#include <cstdint>
#include <string>

#include "model/commands.h"

// A range that reaches the sample's end: for changes that write past where they start and
// may lengthen the sample there.
constexpr int32_t kToEnd = INT32_MAX;
// The keys of undo and redo (their commands are kCmdUndo and kCmdRedo).

// Keeps what the change may alter: the sample's bytes first..last - 1 (cut at its Size), its
// Size, header, position, area and view. The bytes after the range may only move, by as much
// as the Size changes. The clipboard and the null record have no history.
void changebegin(int sample, int32_t first, int32_t last, const std::string& name);
// Makes the change a step, unless nothing changed. A recording stays open until it stops.
void changeend();
// kCmdUndo or kCmdRedo, after the card has stopped; says on the status line what it did. Returns 0
// when it stopped before doing anything.
int historystep(int16_t id);
// Removes sample s from the table and its steps from the history; the steps of the slots
// above follow them down.
void removesample(int s);
// Sample s was saved: its modified flag goes, and every other state the history holds for it
// now differs from the file.
void samplesaved(int s);
// Gives back everything the history keeps.
void historyclear();
