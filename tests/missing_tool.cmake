# Stands in for a test whose programs were not found when the build folder was configured: the test fails,
# naming them, unless LUMADRIN_SKIP_MISSING_TOOLS=1 is set for the run (CTest then reports it as skipped).
#   cmake -DTEST=name "-DMISSING=what is missing" -P missing_tool.cmake
if("$ENV{LUMADRIN_SKIP_MISSING_TOOLS}" STREQUAL "1")
  message("${TEST} skipped: ${MISSING} not found, and LUMADRIN_SKIP_MISSING_TOOLS=1")
else()
  message(FATAL_ERROR "${TEST} cannot run: ${MISSING} not found when the build folder was configured. "
                      "scripts/install-deps --tests installs it (then configure the build folder again); "
                      "LUMADRIN_SKIP_MISSING_TOOLS=1 skips such tests.")
endif()
