# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER=... -DGENERATOR=... -DVERSION=...
#       [-DCXX=...] -P InstallAndBuildConsumer.cmake
# Installs the build into a fresh prefix, checks what the tree holds,
# configures and builds the consumer project against it and runs it.
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

foreach(file lib/libdapplo.so bin/dapplo share/doc/dapplo/host-contract.md
             lib/cmake/dapplo/dapploConfig.cmake lib/cmake/dapplo/dapploConfigVersion.cmake
             lib/cmake/dapplo/dapploTargets.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the installed tree has no ${file}")
  endif()
endforeach()
run("the installed dapplo" ${prefix}/bin/dapplo --version)
if(NOT output STREQUAL "dapplo ${VERSION}\n")
  message(FATAL_ERROR "the installed dapplo says '${output}', the package is ${VERSION}")
endif()

set(compiler)
if(CXX)
  set(compiler -DCMAKE_CXX_COMPILER=${CXX})
endif()
run("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} ${compiler})
run("building the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("the consumer" ${WORK_DIR}/build/consumer)
message(STATUS "${output}")
