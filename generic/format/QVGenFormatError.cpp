/*
 * Builds the error texts of the format readers; both functions return false in every case, so a
 * reader can report and fail in one return statement.
 */
#include "generic/format/QVGenFormatError.h"

#include <cstdarg>
#include <cstdio>

bool formatMissing(engine::String** error, const char* source, const char* operation, const char* part)
{
    if (error)
        *error = engine::String::createWithFormat("%s::%s: %s empty", source, operation, part);
    return false;
}

bool formatInvalid(engine::String** error, const char* source, const char* operation, const char* format, ...)
{
    if (!error)
        return false;
    char detail[256];
    va_list args;
    va_start(args, format);
    // A detail longer than 255 characters is cut to fit and still terminated.
    std::vsnprintf(detail, sizeof detail, format, args);
    va_end(args);
    *error = engine::String::createWithFormat("%s::%s: %s", source, operation, detail);
    return false;
}
