#pragma once

#include "generic/view/QVGenFamily.h"

// The Dapplo family as the application takes it: its factory, its board
// view (QVDapploGuiBoard) and its colour.
const QVGenFamily& dapploFamily();
