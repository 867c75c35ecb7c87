# cmake -DPROGRAM=... -DEXPECTED=... -P check_version_output.cmake
# Runs "PROGRAM --version" and fails unless it exits 0 having printed exactly the line EXPECTED on stdout.
# A program that opened its window instead would not return: the test's timeout catches that.
execute_process(COMMAND ${PROGRAM} --version
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "${PROGRAM} --version exited with ${code}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out STREQUAL "${EXPECTED}\n")
  message(FATAL_ERROR "${PROGRAM} --version printed '${out}', expected '${EXPECTED}'")
endif()
