# Shared build helpers: one library per source folder, one test program per
# test folder, the same warnings and sanitizers everywhere.

add_library(dapplo_options INTERFACE)
target_include_directories(dapplo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(dapplo_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(DAPPLO_WERROR)
  target_compile_options(dapplo_options INTERFACE -Werror)
endif()
if(DAPPLO_SANITIZE)
  target_compile_options(dapplo_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(dapplo_options INTERFACE -fsanitize=address,undefined)
endif()
if(DAPPLO_FUZZ)
  target_compile_options(dapplo_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# dapplo_library(NAME [DEPS lib...] [SOURCES extra...])
# Builds every .cpp of the calling folder (not its subfolders) into a static
# library. Link only to the layers below: the linker then checks the layering.
function(dapplo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dapplo_options ${ARG_DEPS})
endfunction()

# dapplo_test(NAME LIBS lib... [SOURCES extra...])
# Every *Test.cpp of the calling folder becomes part of one GoogleTest program
# with the shared main (which checks that each test leaves no live objects).
function(dapplo_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "DAPPLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
