# Cross build for aarch64 Linux with Debian's cross toolchain
# (g++-aarch64-linux-gnu) against the arm64 development packages installed
# beside the native ones (multiarch: /usr/lib/aarch64-linux-gnu). The test
# programs run under qemu-user.
#
# The arm64 preset builds with -O1: under emulation every instruction costs,
# and the solver's tests take half the time of -O0. Its warnings are not
# errors: at -O1 GCC 12 warns falsely about libstdc++'s <regex> (maybe
# uninitialised) and the allocation-counting tests' replacement operator
# delete (mismatched free); the ci preset holds the code to warnings as
# errors.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries, headers and packages of the target only; programs (javac, nm,
# python3) of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ctest and the test discovery run the target's programs through qemu-user.
# - The cross toolchain's runtime (the C library and its loader, libstdc++,
#   the sanitizers' libraries) is under /usr/aarch64-linux-gnu; the other
#   libraries are the multiarch arm64 packages. The library path keeps the C
#   library the one that belongs to the loader: found through the machine's
#   ld.so.cache it would be the multiarch libc6:arm64, another build of glibc
#   than the cross loader, and with the two mixed a new thread never starts.
# - -R gives the program a 39-bit address space. AddressSanitizer sizes its
#   shadow memory from where the stack lies, which under qemu-user is below
#   2^39. Unbounded, qemu puts a mapping whose hinted address is taken (the
#   JIT of Mesa's software GL gives such hints) far above that, where no
#   shadow exists, and the first check of it faults.
find_program(DAPPLO_QEMU_AARCH64 qemu-aarch64)
if(DAPPLO_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DAPPLO_QEMU_AARCH64} -R 0x8000000000 -L /usr/aarch64-linux-gnu
      -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
endif()
