/*
 * Reaches static Java methods through JNI. A lookup parses the signature, resolves the class and
 * method id, and hands out a method object that holds a global reference to the class. A call on
 * it converts the arguments by the parsed parameter types, invokes by the parsed result type and
 * copies the result into a HostValue. Both first ask currentEnv for the calling thread's
 * environment, which belongs to that thread alone. Few JNI functions may run while an exception is
 * pending, so the failure paths clear it before going on.
 */
#include "host/jni/JniBackend.h"

#include "host/Log.h"
#include "host/Utf8.h"
#include "host/jni/JniSignature.h"

#include <string>
#include <vector>

namespace host::jni {

namespace {

constexpr jint jniVersion = JNI_VERSION_1_4;

// Detaches, at thread exit, a thread that the bridge attached itself.
struct AttachedThread {
    // Stays null on threads the machine already knew, such as Java's own, which must not be
    // detached from here.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// Keeps the local references of one call in a frame of their own.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0)
    {
        if (!pushed_)
            env_->ExceptionClear(); // OutOfMemoryError
    }
    ~LocalFrame()
    {
        // Frees every local reference made since the push. Null means that none is carried to the
        // outer frame, so a result must be copied into a C++ value before the frame ends.
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    // A copy would pop the same frame twice.
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    explicit operator bool() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

const char* typeName(JavaType type)
{
    switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Boolean: return "boolean";
    case JavaType::Byte: return "byte";
    case JavaType::Char: return "char";
    case JavaType::Short: return "short";
    case JavaType::Int: return "int";
    case JavaType::Long: return "long";
    case JavaType::Float: return "float";
    case JavaType::Double: return "double";
    case JavaType::String: return "String";
    case JavaType::IntArray: return "int[]";
    case JavaType::Object: return "Object";
    }
    return "?";
}

// One argument as the method's parameter type wants it; false when the
// value cannot be that type.
bool toJValue(JNIEnv* env, JavaType type, const HostValue& value, jvalue& out)
{
    // At most one of these is set. Types are matched exactly: an int is refused for a float
    // parameter, and a bool for an int.
    const bool* b = std::get_if<bool>(&value);
    const int* i = std::get_if<int>(&value);
    const float* f = std::get_if<float>(&value);
    switch (type) {
    case JavaType::Boolean:
        if (!b)
            return false;
        out.z = *b ? JNI_TRUE : JNI_FALSE;
        return true;
    case JavaType::Byte:
    case JavaType::Char:
    case JavaType::Short:
    case JavaType::Int:
    case JavaType::Long:
        if (!i)
            return false;
        // int is the only integer a HostValue holds, so it is cut or widened to the parameter's
        // width. Cutting keeps the low bits: 300 passed as a byte arrives as 44.
        if (type == JavaType::Byte)
            out.b = static_cast<jbyte>(*i);
        else if (type == JavaType::Char)
            out.c = static_cast<jchar>(*i);
        else if (type == JavaType::Short)
            out.s = static_cast<jshort>(*i);
        else if (type == JavaType::Int)
            out.i = *i;
        else
            out.j = *i;
        return true;
    case JavaType::Float:
    case JavaType::Double:
        if (!f)
            return false;
        if (type == JavaType::Float)
            out.f = *f;
        else
            out.d = *f;
        return true;
    case JavaType::String: {
        const std::string* s = std::get_if<std::string>(&value);
        if (!s)
            return false;
        // The string is a local reference in the frame that call() pushed, and is released with
        // it.
        out.l = newJavaString(env, *s);
        return out.l != nullptr;
    }
    case JavaType::IntArray: {
        const std::vector<int>* values = std::get_if<std::vector<int>>(&value);
        if (!values)
            return false;
        jintArray array = env->NewIntArray(static_cast<jsize>(values->size()));
        if (!array) {
            env->ExceptionClear();
            return false;
        }
        // The cast below hands the vector's ints to JNI as jints, which works only while both have
        // the same size.
        static_assert(sizeof(jint) == sizeof(int));
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(values->size()),
                               reinterpret_cast<const jint*>(values->data()));
        out.l = array;
        return true;
    }
    // An Object parameter is refused whatever the value, so on this backend a HostPoint can be a
    // result but not an argument.
    case JavaType::Object:
    case JavaType::Void:
        return false;
    }
    return false;
}

// An object result: a String, an int[], or a point read through its int
// fields "x" and "y"; anything else (and null) is no value.
HostValue fromObject(JNIEnv* env, JavaType type, jobject object)
{
    if (!object)
        return {};
    if (type == JavaType::String)
        return toUtf8String(env, static_cast<jstring>(object));
    if (type == JavaType::IntArray) {
        auto array = static_cast<jintArray>(object);
        std::vector<int> values(static_cast<std::size_t>(env->GetArrayLength(array)));
        env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), reinterpret_cast<jint*>(values.data()));
        return values;
    }
    jclass objectClass = env->GetObjectClass(object);
    jfieldID x = env->GetFieldID(objectClass, "x", "I");
    // Looked up only when "x" was found, because GetFieldID must not be called with the first
    // NoSuchFieldError still pending.
    jfieldID y = x ? env->GetFieldID(objectClass, "y", "I") : nullptr;
    if (!x || !y) {
        env->ExceptionClear(); // NoSuchFieldError
        return {};
    }
    return HostPoint{env->GetIntField(object, x), env->GetIntField(object, y)};
}

// Owns the global class reference it is given. That reference also keeps the class from being
// unloaded, which would make the method id invalid. The backend is held by reference and must
// outlive the method.
class JniMethod : public HostMethod::Impl {
public:
    JniMethod(JniBackend& backend, jclass hostClass, jmethodID method, MethodSignature signature,
              std::string classPath, std::string name)
        : backend_(backend), class_(hostClass), method_(method), signature_(std::move(signature)),
          classPath_(std::move(classPath)), name_(std::move(name))
    {
    }
    ~JniMethod() override
    {
        // The environment is asked for afresh because the method may be destroyed on another
        // thread than the one that found it; a global reference can be deleted from any attached
        // thread.
        if (JNIEnv* env = backend_.currentEnv())
            env->DeleteGlobalRef(class_);
    }

    HostValue call(const HostArguments& arguments) override
    {
        JNIEnv* env = backend_.currentEnv();
        if (!env)
            return {};
        const std::vector<JavaType>& parameters = signature_.parameters;
        // JNI reads one jvalue per parameter and is told no count, so too few arguments would make
        // it read past the end of the array.
        if (arguments.size() != parameters.size()) {
            log(LogPriority::Error, backend_.logTag().c_str(), "%s/%s(): %zu arguments given, %zu expected",
                classPath_.c_str(), name_.c_str(), arguments.size(), parameters.size());
            return {};
        }
        // Room for one reference per parameter and eight more for the result and whatever is made
        // while reading it: two parameters ask for 10. The destructor pops the frame on each
        // return below.
        LocalFrame frame(env, static_cast<jint>(parameters.size()) + 8);
        if (!frame)
            return {};
        std::vector<jvalue> values(parameters.size());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (!toJValue(env, parameters[i], arguments[i], values[i])) {
                log(LogPriority::Error, backend_.logTag().c_str(), "%s/%s(): argument %zu is not a %s",
                    classPath_.c_str(), name_.c_str(), i + 1, typeName(parameters[i]));
                return {};
            }
        }
        // The result is kept aside until the exception check, since the value of a call that threw
        // means nothing.
        HostValue result = invoke(env, values.data());
        std::string exception = takePendingException(env);
        if (!exception.empty()) {
            log(LogPriority::Error, backend_.logTag().c_str(), "%s/%s() threw %s", classPath_.c_str(), name_.c_str(),
                exception.c_str());
            return {};
        }
        return result;
    }

private:
    HostValue invoke(JNIEnv* env, const jvalue* values)
    {
        // The JNI function must fit the method's return type, so the parsed signature chooses it.
        switch (signature_.result) {
        case JavaType::Void:
            env->CallStaticVoidMethodA(class_, method_, values);
            return {};
        case JavaType::Boolean:
            return env->CallStaticBooleanMethodA(class_, method_, values) == JNI_TRUE;
        case JavaType::Byte:
            // The small integer types widen to int. A byte keeps its sign, so -1 stays -1, while a
            // char is unsigned and gives 0 to 65535.
            return static_cast<int>(env->CallStaticByteMethodA(class_, method_, values));
        case JavaType::Char:
            return static_cast<int>(env->CallStaticCharMethodA(class_, method_, values));
        case JavaType::Short:
            return static_cast<int>(env->CallStaticShortMethodA(class_, method_, values));
        case JavaType::Int:
            return static_cast<int>(env->CallStaticIntMethodA(class_, method_, values));
        case JavaType::Long:
            // No 64-bit host value exists; the core calls no such method.
            env->CallStaticLongMethodA(class_, method_, values);
            return {};
        case JavaType::Float:
            return static_cast<float>(env->CallStaticFloatMethodA(class_, method_, values));
        case JavaType::Double:
            // A HostValue has no double, so the result is rounded to float precision.
            return static_cast<float>(env->CallStaticDoubleMethodA(class_, method_, values));
        case JavaType::String:
        case JavaType::IntArray:
        case JavaType::Object: {
            jobject object = env->CallStaticObjectMethodA(class_, method_, values);
            // fromObject makes JNI calls that are not allowed with an exception pending. It is
            // left pending here for call() to take and log.
            if (env->ExceptionCheck())
                return {};
            return fromObject(env, signature_.result, object);
        }
        }
        return {};
    }

    JniBackend& backend_;
    jclass class_; // global reference
    jmethodID method_;
    MethodSignature signature_;
    std::string classPath_;
    std::string name_;
};

} // namespace

JniBackend& JniBackend::shared()
{
    static JniBackend* backend = new JniBackend; // never destroyed: host calls may come during exit
    return *backend;
}

JNIEnv* JniBackend::currentEnv()
{
    if (!vm_)
        return nullptr;
    void* env = nullptr;
    // GetEnv only asks and never attaches. JNI_EDETACHED marks a thread the machine does not know;
    // other failures, such as an unsupported version, are not cured by attaching.
    jint status = vm_->GetEnv(&env, jniVersion);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED)
        return nullptr;
    JNIEnv* attached = nullptr;
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        return nullptr;
    // Set only after a successful attach, so that the thread's exit undoes exactly what was done
    // here. Later calls on this thread get JNI_OK from GetEnv and skip this part.
    attachedThread.vm = vm_;
    return attached;
}

std::string JniBackend::logTag()
{
    // The provider may make a host call that logs an error and so comes back here. The flag ends
    // that circle, which would otherwise recurse without limit.
    if (!tagProvider_ || findingTag_)
        return fallbackLogTag;
    findingTag_ = true;
    std::string tag = tagProvider_();
    findingTag_ = false;
    return tag.empty() ? fallbackLogTag : tag;
}

HostMethod JniBackend::findStaticMethod(std::string_view classPath, std::string_view name,
                                        std::string_view signature)
{
    JNIEnv* env = currentEnv();
    if (!env)
        return {};
    MethodSignature parsed = parseMethodSignature(signature);
    // A signature that cannot be parsed counts as a method not found, before JNI is asked for
    // anything.
    if (!parsed.valid)
        return {};
    // JNI takes NUL-terminated text, which a string_view does not promise.
    const std::string classPathText(classPath);
    const std::string nameText(name);
    const std::string signatureText(signature);
    jclass local = env->FindClass(classPathText.c_str());
    if (!local) {
        env->ExceptionClear(); // NoClassDefFoundError
        return {};
    }
    jmethodID method = env->GetStaticMethodID(local, nameText.c_str(), signatureText.c_str());
    if (!method) {
        env->ExceptionClear(); // NoSuchMethodError
        // No LocalFrame is pushed during a lookup, so the local class reference is deleted by hand
        // on each path.
        env->DeleteLocalRef(local);
        return {};
    }
    // The method may be kept past the native call that found it, where a
    // local reference would no longer be valid.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        env->ExceptionClear();
        return {};
    }
    // The global reference now belongs to the JniMethod, whose destructor deletes it.
    return HostMethod(std::make_unique<JniMethod>(*this, global, method, std::move(parsed), classPathText, nameText));
}

std::string takePendingException(JNIEnv* env)
{
    // This is a local reference of its own, so the throwable stays usable after ExceptionClear.
    // Clearing has to come first, because the lookups below may not run with an exception pending.
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown)
        return {};
    env->ExceptionClear();
    // Kept when toString() cannot be found, throws or returns null, so that call() still sees that
    // something was thrown.
    std::string text = "an exception";
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwableClass ? env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && description)
            text = toUtf8String(env, description);
        if (description)
            env->DeleteLocalRef(description);
    }
    // Covers whatever the steps above raised themselves: a failed lookup or a toString() that
    // threw.
    env->ExceptionClear();
    if (throwableClass)
        env->DeleteLocalRef(throwableClass);
    env->DeleteLocalRef(thrown);
    return text;
}

std::string toUtf8String(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    // Counts UTF-16 units, not characters, so a surrogate pair counts as two. GetStringRegion
    // copies them into our own buffer, which leaves nothing to release afterwards.
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, std::string_view utf8)
{
    std::u16string units = utf8ToUtf16(utf8);
    // The length is passed explicitly, so a NUL inside the text does not end the string.
    jstring text = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!text)
        env->ExceptionClear();
    return text;
}

} // namespace host::jni
