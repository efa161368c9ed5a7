/*
 * Parses a JNI method descriptor by eating it from the front. parseMethodSignature strips the
 * parentheses and calls readType once per parameter and once for the result, and readType shortens
 * the caller's view past what it has read. The signature becomes valid only when the whole text
 * has been used up.
 */
#include "host/jni/JniSignature.h"

namespace host::jni {

namespace {

// Reads one field descriptor at the front of `text` and removes it; false
// when there is none.
bool readType(std::string_view& text, JavaType& type, bool allowVoid)
{
    if (text.empty())
        return false;
    char code = text.front();
    text.remove_prefix(1);
    switch (code) {
    case 'V':
        type = JavaType::Void;
        return allowVoid;
    case 'Z': type = JavaType::Boolean; return true;
    case 'B': type = JavaType::Byte; return true;
    case 'C': type = JavaType::Char; return true;
    case 'S': type = JavaType::Short; return true;
    case 'I': type = JavaType::Int; return true;
    case 'J': type = JavaType::Long; return true;
    case 'F': type = JavaType::Float; return true;
    case 'D': type = JavaType::Double; return true;
    case 'L': {
        std::size_t end = text.find(';');
        // The 'L' is already gone, so `end` is the length of the class name, and 0 means an empty
        // name as in "L;".
        if (end == std::string_view::npos || end == 0)
            return false;
        type = text.substr(0, end) == "java/lang/String" ? JavaType::String : JavaType::Object;
        text.remove_prefix(end + 1);
        return true;
    }
    case '[': {
        if (!text.empty() && text.front() == 'I') {
            text.remove_prefix(1);
            type = JavaType::IntArray;
            return true;
        }
        JavaType element;
        // The recursion consumes the whole element type: for "[[I" the inner call reads an
        // IntArray and the outer one reports an Object.
        if (!readType(text, element, false))
            return false;
        type = JavaType::Object;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

MethodSignature parseMethodSignature(std::string_view descriptor)
{
    MethodSignature signature;
    if (descriptor.empty() || descriptor.front() != '(')
        return signature;
    descriptor.remove_prefix(1);
    while (!descriptor.empty() && descriptor.front() != ')') {
        JavaType type;
        if (!readType(descriptor, type, false))
            return signature;
        // Parameters read before a failure stay in the list, so callers must look at `valid`
        // first.
        signature.parameters.push_back(type);
    }
    if (descriptor.empty())
        return signature;
    descriptor.remove_prefix(1);
    if (!readType(descriptor, signature.result, true) || !descriptor.empty())
        return signature;
    signature.valid = true;
    return signature;
}

} // namespace host::jni
