// Feeds arbitrary bytes to the UTF-8 and UTF-16 conversions, as the JNI
// backend meets them in Java's strings and in the core's texts.
//
// As UTF-16 (pairs of bytes): the UTF-8 made of it is valid exactly when
// every surrogate is paired, and then converts back to the same units; made
// valid, it always is. As UTF-8: the UTF-16 of it is the UTF-16 of its valid
// form (each bad byte one U+FFFD in both), converts back to that valid form,
// and valid text passes unchanged.
#include "host/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool surrogatesPaired(std::u16string_view units)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            ++i;
        }
    }
    return true;
}

void checkUtf16(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::string utf8 = host::utf16ToUtf8(units);
    bool paired = surrogatesPaired(units);
    if (host::isValidUtf8(utf8) != paired)
        std::abort();
    if (paired && host::utf8ToUtf16(utf8) != units)
        std::abort();
    if (!host::isValidUtf8(host::toValidUtf8(utf8)))
        std::abort();
}

void checkUtf8(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string valid = host::toValidUtf8(text);
    if (!host::isValidUtf8(valid) || (host::isValidUtf8(text) && valid != text))
        std::abort();
    std::u16string units = host::utf8ToUtf16(text);
    if (units != host::utf8ToUtf16(valid) || !surrogatesPaired(units) || host::utf16ToUtf8(units) != valid)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkUtf16(data, size);
    checkUtf8(data, size);
    return 0;
}
