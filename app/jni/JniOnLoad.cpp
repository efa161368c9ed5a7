// The library's load hook: the virtual machine becomes the host bridge's
// backend for the rest of the process.

#include "generic/utils/QVAppUtils.h"
#include "host/HostBridge.h"
#include "host/jni/JniBackend.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    host::jni::JniBackend& backend = host::jni::JniBackend::shared();
    backend.setJavaVM(vm);
    backend.setLogTagProvider([] { return QVAppUtils::getFamilyName()->str(); });
    host::setBackend(&backend);
    return 0x00010004; // JNI_VERSION_1_4
}
