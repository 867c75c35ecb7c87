# The modern look's photo viewer, fetched from npm at configure time at the version and with the integrity that
# src/looks/moderni/package-lock.json pins (npm ci refuses a download whose hash differs). No install scripts run.
# Sets PHOTOSWIPE_DIST_DIR to the folder of the files a gallery carries.
set(_photoswipe_source ${PROJECT_SOURCE_DIR}/src/looks/moderni)
set(_photoswipe_dir ${CMAKE_BINARY_DIR}/photoswipe)

# configure_file copies the pins and re-runs the configure step when either changes.
configure_file(${_photoswipe_source}/package.json ${_photoswipe_dir}/package.json COPYONLY)
configure_file(${_photoswipe_source}/package-lock.json ${_photoswipe_dir}/package-lock.json COPYONLY)

file(READ ${_photoswipe_dir}/package.json _photoswipe_manifest)
string(JSON _photoswipe_pinned GET "${_photoswipe_manifest}" dependencies photoswipe)

set(_photoswipe_installed "")
if(EXISTS ${_photoswipe_dir}/node_modules/photoswipe/package.json)
  file(READ ${_photoswipe_dir}/node_modules/photoswipe/package.json _photoswipe_manifest)
  string(JSON _photoswipe_installed ERROR_VARIABLE _photoswipe_error GET "${_photoswipe_manifest}" version)
endif()

if(NOT _photoswipe_installed STREQUAL _photoswipe_pinned)
  find_program(NPM_EXECUTABLE npm)
  if(NOT NPM_EXECUTABLE)
    message(FATAL_ERROR "npm not found: the build fetches the photo viewer PhotoSwipe ${_photoswipe_pinned} "
                        "with it. scripts/install-deps installs Node.js and npm (Debian: nodejs npm).")
  endif()
  message(STATUS "Fetching PhotoSwipe ${_photoswipe_pinned} into ${_photoswipe_dir}")
  execute_process(COMMAND ${NPM_EXECUTABLE} ci --ignore-scripts --no-audit --no-fund
                  WORKING_DIRECTORY ${_photoswipe_dir}
                  RESULT_VARIABLE _photoswipe_result OUTPUT_VARIABLE _photoswipe_output
                  ERROR_VARIABLE _photoswipe_output)
  if(NOT _photoswipe_result EQUAL 0)
    message(FATAL_ERROR "npm ci in ${_photoswipe_dir} failed (${_photoswipe_result}); the build needs "
                        "PhotoSwipe ${_photoswipe_pinned} from the npm registry:\n${_photoswipe_output}")
  endif()
endif()

set(PHOTOSWIPE_DIST_DIR ${_photoswipe_dir}/node_modules/photoswipe/dist)
set(PHOTOSWIPE_LICENSE ${_photoswipe_dir}/node_modules/photoswipe/LICENSE)
