#pragma once

#include "engine/base/Ref.h"

#include <string>
#include <string_view>

namespace engine {

// Immutable byte string object (UTF-8 by convention).
class String : public Ref {
public:
    // Autoreleased.
    static String* create(std::string_view text = {});
    // Autoreleased; printf-style.
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& str() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    int length() const { return static_cast<int>(text_.size()); }
    bool empty() const { return text_.empty(); }

    // Decimal value of the leading number, 0 when there is none (like atoi,
    // but a number beyond 32 bits saturates).
    int intValue() const;
    float floatValue() const;
    // "true", "yes" or a non-zero number.
    bool boolValue() const;

    bool isEqual(const Ref* other) const;
    bool isEqual(std::string_view text) const { return text_ == text; }

private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// Formats like printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
