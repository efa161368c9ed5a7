#pragma once

#include "engine/base/Ref.h"

// The shared filler of object arrays, which cannot hold null: a gap in an
// array holds this object and QVGenModelUtils reads it back as null. One
// plain object for the whole process, never released.
engine::Ref* emptySlot();
