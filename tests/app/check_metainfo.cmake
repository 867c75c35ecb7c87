# cmake -DAPPSTREAMCLI=... -DFILE=... -DVERSION=... -P check_metainfo.cmake
# The metainfo passes AppStream's validator (offline), and its newest release is the project's version.
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net --no-color ${FILE}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "appstreamcli validate ${FILE} failed (${code}):\n${out}${err}")
endif()
file(READ ${FILE} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"")
  message(FATAL_ERROR "${FILE} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the newest release in ${FILE} is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()
