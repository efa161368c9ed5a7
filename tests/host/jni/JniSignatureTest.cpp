/*
 * Checks parseMethodSignature, which splits a JNI method descriptor into its parameter types and
 * its result type, and marks a malformed descriptor as invalid.
 */
#include "host/jni/JniSignature.h"

#include <gtest/gtest.h>

using namespace host::jni;

TEST(JniSignatureTest, HostContractSignaturesAreRead)
{
    struct Case {
        const char* descriptor;
        std::vector<JavaType> parameters;
        JavaType result;
    };
    const Case cases[] = {
        {"(I)V", {JavaType::Int}, JavaType::Void},
        {"()Z", {}, JavaType::Boolean},
        {"()F", {}, JavaType::Float},
        {"()Ljava/lang/String;", {}, JavaType::String},
        {"(Ljava/lang/String;)V", {JavaType::String}, JavaType::Void},
        {"()Landroid/graphics/Point;", {}, JavaType::Object},
        {"(IIFFFF)V", {JavaType::Int, JavaType::Int, JavaType::Float, JavaType::Float, JavaType::Float, JavaType::Float},
         JavaType::Void},
        {"([I[[Ljava/lang/String;J)D", {JavaType::IntArray, JavaType::Object, JavaType::Long}, JavaType::Double},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.descriptor);
        MethodSignature signature = parseMethodSignature(c.descriptor);
        EXPECT_TRUE(signature.valid);
        EXPECT_EQ(signature.parameters, c.parameters);
        EXPECT_EQ(signature.result, c.result);
    }
}

TEST(JniSignatureTest, MalformedDescriptorsAreInvalid)
{
    // Among these are void as a parameter, a missing result, text after the result, an empty class
    // name, a class name without its semicolon, an unknown letter and an array without an element
    // type.
    for (const char* descriptor : {"", "I", "(I", "(V)V", "()", "()VV", "(L;)V", "(Ljava/lang/String)V", "(Q)V", "()["}) {
        SCOPED_TRACE(descriptor);
        EXPECT_FALSE(parseMethodSignature(descriptor).valid);
    }
}
