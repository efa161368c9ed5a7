#pragma once

#include "generic/view/QVGenFamily.h"

// The Dapplo family as the application takes it: its factory, its board
// view (QVDapploGuiBoard) and its colour.
const QVGenFamily& dapploFamily();

// The host class of the family's own puzzle screen, whose native methods
// (smart fill) the family's exports in app/jni answer.
extern const char* const HOST_CLASS_DAPPLO_ACTIVITY; // "com/quorvelpuzzles/dapplo/DapploPuzzleActivity"
