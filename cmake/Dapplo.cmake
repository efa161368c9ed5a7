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

# dapplo_library(NAME [RECURSE] [DEPS lib...] [SOURCES extra...])
# Builds every .cpp of the calling folder (with RECURSE, of its subfolders
# too) into a static library. Link only to the layers below: the linker then
# checks the layering.
function(dapplo_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources AND NOT ARG_SOURCES)
    # A folder that has no code yet still gives its dependants a target.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE dapplo_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC dapplo_options ${ARG_DEPS})
endfunction()

# dapplo_test(NAME [RECURSE] LIBS lib... [SOURCES extra...])
# Every *Test.cpp of the calling folder (with RECURSE, of its subfolders too)
# becomes part of one GoogleTest program with the shared main (which checks
# that each test leaves no live objects).
function(dapplo_test name)
  cmake_parse_arguments(ARG "RECURSE" "" "LIBS;SOURCES" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  endif()
  if(NOT sources AND NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "DAPPLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
