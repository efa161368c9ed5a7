#pragma once

#include "engine/base/String.h"

// How a format record reports a failed read: false, with an autoreleased
// text in `error` (when the caller asked for one).
//
// formatMissing gives the usual "<source>::<operation>: <part> empty" text
// for a missing element or attribute; formatInvalid is for a part that is
// present but unusable (a size out of range, a grid of the wrong shape),
// where "empty" would mislead whoever reads the log.
bool formatMissing(engine::String** error, const char* source, const char* operation, const char* part);
bool formatInvalid(engine::String** error, const char* source, const char* operation, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
