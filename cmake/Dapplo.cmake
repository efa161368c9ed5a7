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

# The programs that take longest under emulation (over a minute and a half
# each, where the others take seconds) run as shards: GoogleTest's own
# sharding, each shard every Nth test, so that ctest -j spreads them over
# the cores instead of waiting for one.
set(DAPPLO_EMULATED_SHARDS test_family_solver:4 test_tools_dapplo:6)

# The test programs of a cross build, which run under emulation, where
# starting a program costs seconds: each program runs once, whole, as one
# test (ctest starts it through the emulator), or as the shards named above
# (NAME_shardK). A program of several folders is built once per folder,
# NAME_folder, so that a run can pick the model, solver, format and canvas
# suites (CMakePresets.json: arm64-core).
function(dapplo_emulated_tests name sources extra_sources libs)
  set(programs)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
    get_filename_component(folder ${relative} DIRECTORY)
    string(REPLACE "/" "_" folder "${folder}")
    set(program ${name})
    if(folder)
      set(program ${name}_${folder})
    endif()
    list(APPEND programs ${program})
    list(APPEND sources_of_${program} ${source})
  endforeach()
  if(NOT programs)
    set(programs ${name})
  endif()
  list(REMOVE_DUPLICATES programs)
  foreach(program IN LISTS programs)
    add_executable(${program} ${sources_of_${program}} ${extra_sources})
    target_link_libraries(${program} PRIVATE test_support ${libs})
    set(shards 1)
    foreach(entry IN LISTS DAPPLO_EMULATED_SHARDS)
      if(entry MATCHES "^${program}:([0-9]+)$")
        set(shards ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(shards EQUAL 1)
      add_test(NAME ${program} COMMAND ${program} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
      set_tests_properties(${program} PROPERTIES ENVIRONMENT "DAPPLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
      continue()
    endif()
    foreach(shard RANGE 1 ${shards})
      math(EXPR index "${shard} - 1")
      add_test(NAME ${program}_shard${shard} COMMAND ${program} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
      set_tests_properties(${program}_shard${shard} PROPERTIES ENVIRONMENT
        "DAPPLO_SOURCE_DIR=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
  endforeach()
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
  if(CMAKE_CROSSCOMPILING)
    dapplo_emulated_tests(${name} "${sources}" "${ARG_SOURCES}" "${ARG_LIBS}")
    return()
  endif()
  add_executable(${name} ${sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "DAPPLO_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
