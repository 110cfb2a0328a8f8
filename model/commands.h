#pragma once
// The command ids that the buttons carry and the dispatcher serves, and how a command was given.
#include <cstdint>

#include "model/commands.h"

enum : int16_t { kTypeOther = 0, kTypeLeft = 1, kTypeRight = 2, kTypeNoAsk = 9 };

enum CommandId : int16_t {
    kCmdNone = -1,
    kCmdQuit = 1, kCmdHelp = 2, kCmdRedrawAll = 3, kCmdUpper = 5, kCmdLower = 6, kCmdDosShell = 8,
    // The status panel's buttons, in the panels' order (kCmdPanelMemory + 1 is the Debug panel...).
    kCmdPanelMemory = 10, kCmdPanelDebug = 11, kCmdPanelDebug2 = 12, kCmdPanelVars = 13, kCmdPanelBlank = 14,
    kCmdPanelScope = 15, kCmdPanelSpectrum = 16,
    kCmdPanelPrev = 20, kCmdPanelNext = 21, kCmdVarsDownMore = 22, kCmdVarsDown = 23, kCmdVarsUp = 24,
    kCmdVarsUpMore = 25, kCmdSetValue = 26, kCmdSampleRate = 27, kCmdUndo = 28, kCmdRedo = 29,
    kCmdViewAll = 30, kCmdZoomArea = 31, kCmdUnzoom = 32, kCmdMarkScreen = 33, kCmdUnmark = 34, kCmdNothing = 35,
    kCmdScrollLeft = 36, kCmdScrollRight = 37, kCmdPos = 38,
    kCmdEmphasis = 40, kCmdPassThrough = 42, kCmdDebugmode = 43, kCmdScopeHold = 44, kCmdDigWait = 45,
    kCmdSaveHeader = 46,
    kCmdBegin = 50, kCmdEnd = 51, kCmdAreaToLoop = 52, kCmdLoopToArea = 53, kCmdFixArea = 54,
    kCmdSmLoadString = 61, kCmdSmPlay = 62, kCmdSmRemoveMarked = 63, kCmdSmLoadFile = 64,
    kCmdSaveSettings = 90,
    kCmdMemoryUp = 201, kCmdMemoryDown = 202, kCmdDiskUp = 203, kCmdDiskDown = 204,
    kCmdLoad = 210, kCmdSave = 211, kCmdAddNoName = 212, kCmdToUpper = 213, kCmdToLower = 214, kCmdRemoveSample = 215,
    kCmdRename = 216, kCmdToOther = 217, kCmdMark = 218, kCmdNameLoad = 219, kCmdSaveCurrent = 220, kCmdRevert = 221,
    // The transport's own range: a command in it does not stop the sound first.
    kCmdPlay = 301, kCmdRangeArea = 302, kCmdRangeLoop = 303, kCmdRangeScreen = 304, kCmdRangeSample = 305,
    kCmdLoopPlay = 309, kCmdFromCursor = 310, kCmdStop = 311, kCmdHalt = 312, kCmdRecord = 315, kCmdAnalyze = 316,
    kCmdTransportFirst = 300, kCmdTransportLast = 399,
    kCmdCut = 401, kCmdCopy = 402, kCmdPaste = 403, kCmdMix = 404, kCmdZero = 405, kCmdSaveArea = 406,
    kCmdPasteZero = 407, kCmdRemoveArea = 408, kCmdDuplicate = 409,
    kCmdMaximizeVolume = 1001, kCmdSetVolume = 1002, kCmdSlideVolume = 1003, kCmdAmigaPc = 1004, kCmdLowPass = 1005,
    kCmdBoostHigh = 1006, kCmdHighPass = 1007, kCmdRobotize = 1009, kCmdSmoothEnds = 1010, kCmdReverse = 1011,
    kCmdEcho = 1012, kCmdDigFix = 1013, kCmdAutoCenter = 1014, kCmdResample = 1015, kCmdHalve = 1016,
    kCmdDouble = 1017, kCmdCrossFade = 1018, kCmdMoveCenter = 1019, kCmdBlastEcho = 1020, kCmdMakeMajor = 1021,
    kCmdMakeMinor = 1022, kCmdFlanging = 1023, kCmdMakeCustom = 1024, kCmdReverb = 1025,
    kCmdFirstEffect = kCmdMaximizeVolume, kCmdLastEffect = kCmdReverb,
};
