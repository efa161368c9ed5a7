#pragma once

#include <string_view>
#include <vector>

namespace host::jni {

// The Java types a static host method may take or return, as far as the
// bridge can convert them to and from host::HostValue.
enum class JavaType { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, String, IntArray, Object };

struct MethodSignature {
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
    bool valid = false;
};

// Reads a JNI method descriptor such as "(ILjava/lang/String;)V". Every
// reference type other than java.lang.String and int[] is an Object (a
// result object is read as a point through its int fields "x" and "y").
// `valid` is false for a malformed descriptor.
MethodSignature parseMethodSignature(std::string_view descriptor);

} // namespace host::jni
