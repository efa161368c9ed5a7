# cmake -DSOURCE_DIR=... -DWORK_DIR=... -P CheckAndroidPreset.cmake
# The Android preset is listed, and without ANDROID_NDK configuring with its
# toolchain stops with the one line that says what to set.
execute_process(COMMAND ${CMAKE_COMMAND} --list-presets WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE presets RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT presets MATCHES "\"android-arm64\"")
  message(FATAL_ERROR "cmake --list-presets does not list android-arm64:\n${presets}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=ANDROID_NDK
          ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G Ninja
          -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/AndroidNdkToolchain.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK_DIR})
if(status EQUAL 0)
  message(FATAL_ERROR "configuring for Android without ANDROID_NDK succeeded")
endif()
set(line "ANDROID_NDK is not set: export ANDROID_NDK=/path/to/android-ndk (see docs/android.md)")
string(FIND "${err}" "${line}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no clear line without ANDROID_NDK:\n${err}")
endif()
# Nothing after it but CMake's own closing words: no cascade of errors.
string(REGEX MATCHALL "CMake Error" errors "${err}")
list(LENGTH errors count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "more than the one error without ANDROID_NDK:\n${err}")
endif()
