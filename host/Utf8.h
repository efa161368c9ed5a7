#pragma once

#include <string>
#include <string_view>

// UTF-8 checks and conversions to and from UTF-16 (Java's strings). JNI's
// own "UTF" functions use Java's modified UTF-8 (NUL as two bytes,
// characters outside the BMP as two three-byte surrogates), which is not
// what the rest of the core reads and writes, so the JNI backend converts
// UTF-16 itself.
namespace host {

// Invalid UTF-8 (a stray continuation byte, a truncated or overlong
// sequence, an encoded surrogate, a value above U+10FFFF) becomes U+FFFD,
// one per offending byte, so no text is dropped silently.
std::u16string utf8ToUtf16(std::string_view utf8);

// A well-formed surrogate pair becomes one four-byte sequence. A lone
// surrogate is kept as its three-byte form (not valid UTF-8), so a text
// that was not a proper string on the Java side is not proper on ours
// either and whatever checks UTF-8 (file names) refuses it.
std::string utf16ToUtf8(std::u16string_view utf16);

// The text with every invalid sequence replaced by U+FFFD, one per offending
// byte as in utf8ToUtf16: what the game writes to its files, so that a
// strict reader never refuses them. Valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);

// True when `text` is well-formed UTF-8 (no surrogates, nothing overlong).
bool isValidUtf8(std::string_view text);

} // namespace host
