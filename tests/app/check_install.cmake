# cmake -DBUILD=... -DPREFIX=... -DFILES=a|b|... -P check_install.cmake
# Installs the build into a fresh PREFIX and fails unless each of FILES (relative to PREFIX) is there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "cmake --install failed (${code}):\n${out}${err}")
endif()
string(REPLACE "|" ";" files "${FILES}")
foreach(f IN LISTS files)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "cmake --install did not put ${f} into ${PREFIX}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
