# Every test of the build folder carries a label, and the README names every label, so that running the README's
# labels runs the whole suite.
#   cmake -DCTEST=ctest -DBUILD=build-folder -DREADME=README.md -P check_labels.cmake
# ctest -LE . keeps exactly the tests that have no label.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N -LE . OUTPUT_VARIABLE unlabelled RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${unlabelled}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${unlabelled}")
if(unlabelled)
  list(JOIN unlabelled "\n  " unlabelled)
  message(FATAL_ERROR "Tests without a label (LABELS in their CMakeLists.txt):\n  ${unlabelled}")
endif()

execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N --print-labels OUTPUT_VARIABLE labels)
string(REGEX REPLACE "^.*All Labels:" "" labels "${labels}")
string(REGEX MATCHALL "[^ \n]+" labels "${labels}")
file(READ ${README} readme)
# The README's list: "ctest -L 'unit|cli|...'".
if(NOT readme MATCHES "ctest -L '([a-z|]+)'")
  message(FATAL_ERROR "The README names no list of labels as ctest -L '<label>|<label>...'")
endif()
string(REPLACE "|" ";" named "${CMAKE_MATCH_1}")
# A build folder may leave some out (the sanitizer build has no window tests), never add one the README lacks.
list(SORT labels)
list(SORT named)
set(unnamed ${labels})
list(REMOVE_ITEM unnamed ${named})
if(unnamed)
  message(FATAL_ERROR "The README's labels (${named}) miss the tests' labels ${unnamed}")
endif()
message("${BUILD}: every test has a label, and the README names them: ${labels}")
