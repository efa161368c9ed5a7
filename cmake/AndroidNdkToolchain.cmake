# The toolchain of the android presets: the NDK's own toolchain file, from
# the NDK that ANDROID_NDK names. (An unset ANDROID_NDK is caught before
# project() in the top CMakeLists.txt: failing here would come too late to
# keep CMake from adding its errors about the compilers it then lacks.)
if(NOT EXISTS "$ENV{ANDROID_NDK}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR " ANDROID_NDK=$ENV{ANDROID_NDK} holds no build/cmake/android.toolchain.cmake (see docs/android.md)")
endif()
include("$ENV{ANDROID_NDK}/build/cmake/android.toolchain.cmake")
