#pragma once

#include <cstdint>
#include <string_view>

// What the host's native methods do, as plain functions: the JNI exports in
// app/jni only convert their arguments and call these, and the scripted
// desktop host calls them directly. Everything runs on the engine's thread.
//
// Guarded methods first check that a main puzzle exists and that it is the
// puzzle the host asked for (the identifiers are equal byte for byte) and
// that it has a board; otherwise they do nothing and answer their neutral
// value: false, -1, 0, or nothing.

// Stores the identifier (UTF-8 bytes, kept as given); it takes effect when
// the surface is next created. An identifier that cannot name a directory
// (not UTF-8, empty, "..", a path separator or a control character) is kept
// too, but nothing is ever read or written for it.
void nativeSetPuzzle(std::string_view puzzleId);

// Post the action notification whether or not a puzzle is loaded.
void nativeUndo();
void nativeRedo();
void nativeShowErrors();
void nativeFixErrors();
void nativeShowAssistant();
void nativeActionsShowed();
void nativeSettingsChanged();
void nativeSmartFill();

// Guarded queries and actions.
bool nativeHasUndo();
bool nativeHasRedo();
bool nativeIsSolved();
bool nativeIsCleared();
void nativeSolve();
// Clears the board, then posts "restart"; neither when the guard fails.
void nativeRestart();
int nativeGetErrorsCount();
int nativeGetNextMoveHintCategory();
std::int64_t nativeGetPlayTime();
void nativeSetBottomInset(int inset);
int nativeGetBottomInset();
bool nativeIsSmartFill();

bool isRuntimeArch64();

// Asks the host to show its tip about the precision cursor.
void alertCursorTipJNI();
// The host's display rotation (0 to 3) corrected by the shape of the
// engine's window (getWinSize), or -1 when the host cannot tell.
int getDeviceOrientation();
// The correction alone: a landscape window reporting 0 or 2, or a portrait
// one reporting 1 or 3, moves one step on. -1 stays -1.
int correctDeviceOrientation(int code, float windowWidth, float windowHeight);
