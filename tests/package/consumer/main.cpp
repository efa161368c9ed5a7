// Links libdapplo.so through the package's imported target, then opens it
// again by the path the target gives, the way a loader would, and looks up
// the JNI load hook. It does not call the hook: that needs a JavaVM.
#include <dlfcn.h>

#include <cstdio>

// The hook as the library exports it, with C linkage; the JNI types are not
// needed to take its address.
extern "C" int JNI_OnLoad(void* vm, void* reserved);

int main()
{
    void* linked = reinterpret_cast<void*>(&JNI_OnLoad);
    void* library = dlopen(DAPPLO_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", DAPPLO_LIBRARY_FILE, dlerror());
        return 1;
    }
    void* looked = dlsym(library, "JNI_OnLoad");
    if (!looked || looked != linked) {
        std::fprintf(stderr, "JNI_OnLoad does not resolve in %s\n", DAPPLO_LIBRARY_FILE);
        return 1;
    }
    std::printf("loaded %s; JNI_OnLoad resolves\n", DAPPLO_LIBRARY_FILE);
    dlclose(library);
    return 0;
}
