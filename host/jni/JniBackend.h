#pragma once

#include "host/HostBridge.h"

#include <jni.h>

#include <functional>
#include <string>

namespace host::jni {

// The phone's host: static methods of the Java application, looked up with
// FindClass and GetStaticMethodID right before each call.
//
// A failed lookup leaves no exception pending (the caller logs the missing
// method). A Java exception thrown by a host method is cleared and logged at
// error level, and the call answers std::monostate, so the core goes on as if
// the method had returned its neutral value. Every local reference a call
// makes is released before it returns: the core may run on a thread that the
// bridge attached itself, where nothing else would free them.
class JniBackend : public HostBackend {
public:
    // The one backend of the process (the virtual machine is process-wide).
    static JniBackend& shared();

    // From JNI_OnLoad. Null forgets the machine: every lookup fails.
    void setJavaVM(JavaVM* vm) { vm_ = vm; }
    JavaVM* getJavaVM() const { return vm_; }

    // The calling thread's environment; a thread the machine does not know
    // yet is attached (and detached again when it ends). Null without a
    // machine or when attaching fails.
    JNIEnv* currentEnv();

    // Where the tag of the bridge's own log lines comes from (the family
    // name, once the application layer can tell it). Asked only while a
    // line is being written; a line written while the tag is being found
    // (the family-name call itself threw) uses the fallback tag.
    using LogTagProvider = std::function<std::string()>;
    void setLogTagProvider(LogTagProvider provider) { tagProvider_ = std::move(provider); }
    std::string logTag();

    HostMethod findStaticMethod(std::string_view classPath, std::string_view name,
                                std::string_view signature) override;

    static constexpr const char* fallbackLogTag = "HostBridge";

private:
    JniBackend() = default;
    JavaVM* vm_ = nullptr;
    LogTagProvider tagProvider_;
    bool findingTag_ = false;
};

// Clears a pending exception and answers its toString() (or a stand-in when
// even that fails); empty when none was pending.
std::string takePendingException(JNIEnv* env);

// Java string to UTF-8 (see host/Utf8.h for what happens to odd texts);
// empty for null.
std::string toUtf8String(JNIEnv* env, jstring text);
// A new local reference; null when the machine is out of memory (the
// exception is then cleared).
jstring newJavaString(JNIEnv* env, std::string_view utf8);

} // namespace host::jni
