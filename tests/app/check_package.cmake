# cmake -DCPACK=... -DBUILD=... -DSOURCE=... -DSCRATCH=... -DVERSION=... -DGUI=ON|OFF -P check_package.cmake
# Makes the Debian package of the build, unpacks it into a scratch root (dpkg-deb -x) and checks it as a user
# would meet it: its name, its exact file list, its Depends, and its lumadrin-cli building a gallery of the
# sample photos from there, with the libraries of the system and its settings where an installed program
# keeps them (not beside the executable).
function(run)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code STREQUAL "0")
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "${command} failed (${code}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/packages ${SCRATCH}/root ${SCRATCH}/home ${SCRATCH}/gallery)

run(${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${SCRATCH}/packages)
run(dpkg --print-architecture)
string(STRIP "${out}" arch)
set(deb ${SCRATCH}/packages/lumadrin_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${SCRATCH}/packages/*.deb)
  message(FATAL_ERROR "expected ${deb}, cpack made: ${made}")
endif()

# Every file of the package, neither more nor less.
set(expected
    ./usr/bin/lumadrin-cli
    ./usr/share/doc/lumadrin/LICENSE
    ./usr/share/man/man1/lumadrin-cli.1.gz)
if(GUI)
  list(APPEND expected
       ./usr/bin/lumadrin
       ./usr/share/applications/lumadrin.desktop
       ./usr/share/icons/hicolor/64x64/apps/lumadrin.png
       ./usr/share/icons/hicolor/scalable/apps/lumadrin.svg
       ./usr/share/man/man1/lumadrin.1.gz
       ./usr/share/metainfo/cz.lumadrin.Lumadrin.metainfo.xml)
endif()
list(SORT expected)
run(dpkg-deb --contents ${deb})
string(REGEX REPLACE "\n$" "" lines "${out}")
string(REPLACE "\n" ";" lines "${lines}")
set(files)
foreach(line IN LISTS lines)
  # "-rwxr-xr-x root/root 12345 2026-01-01 00:00 ./usr/bin/lumadrin-cli"; folders end in "/".
  if(line MATCHES "^-.* (\\./[^ ]+)$")
    list(APPEND files ${CMAKE_MATCH_1})
  elseif(NOT line MATCHES "^d")
    message(FATAL_ERROR "the package holds what is neither a file nor a folder: ${line}")
  endif()
endforeach()
list(SORT files)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " files "${files}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the package holds\n  ${files}\nexpected\n  ${expected}")
endif()

# Depends, computed from the linked libraries: the C++ runtime, libjpeg-turbo and ICU, and Qt for the window.
run(dpkg-deb --field ${deb} Depends)
string(STRIP "${out}" depends)
message(STATUS "Depends: ${depends}")
set(needed "libc6 " "libstdc\\+\\+6 " "libjpeg62-turbo " "libicu[0-9]+ ")
if(GUI)
  list(APPEND needed "libqt6widgets6 " "libqt6gui6 " "libqt6core6 ")
endif()
foreach(library IN LISTS needed)
  if(NOT "${depends}," MATCHES "(^|, )${library}\\(>= [^)]+\\),")
    message(FATAL_ERROR "Depends lacks a versioned ${library}: ${depends}")
  endif()
endforeach()
if(depends MATCHES "gtest|benchmark|lumadrin")
  message(FATAL_ERROR "Depends names a test library or the package itself: ${depends}")
endif()

# The unpacked programs, run from the scratch root.
run(dpkg-deb -x ${deb} ${SCRATCH}/root)
set(cli ${SCRATCH}/root/usr/bin/lumadrin-cli)
run(readelf -d ${cli})
if(out MATCHES "R(UN)?PATH")
  message(FATAL_ERROR "the packaged lumadrin-cli carries a library path of its own:\n${out}")
endif()
run(${cli} --version)
if(NOT out STREQUAL "lumadrin-cli ${VERSION}\n")
  message(FATAL_ERROR "the packaged lumadrin-cli --version printed '${out}'")
endif()
if(GUI)
  run(${SCRATCH}/root/usr/bin/lumadrin --version)
  if(NOT out STREQUAL "lumadrin ${VERSION}\n")
    message(FATAL_ERROR "the packaged lumadrin --version printed '${out}'")
  endif()
endif()

run(${CMAKE_COMMAND} -E env --unset=LUMADRIN_HOME --unset=XDG_CONFIG_HOME HOME=${SCRATCH}/home
    ${cli} build --quiet --captions ${SOURCE}/samples/popisky.txt ${SOURCE}/samples/photos ${SCRATCH}/gallery)
foreach(f index.html stylzfk.css popisky.txt nastaveni.ini)
  if(NOT EXISTS ${SCRATCH}/gallery/${f})
    message(FATAL_ERROR "the packaged lumadrin-cli built no ${f}")
  endif()
endforeach()
file(GLOB thumbnails ${SCRATCH}/gallery/nahled/*)
list(LENGTH thumbnails count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "the packaged lumadrin-cli made ${count} thumbnails of the 6 sample photos")
endif()
if(NOT EXISTS ${SCRATCH}/home/.config/lumadrin/jazyk.ini)
  message(FATAL_ERROR "the packaged lumadrin-cli kept no page words in ~/.config/lumadrin")
endif()
file(GLOB beside_programs ${SCRATCH}/root/usr/bin/*.ini)
if(beside_programs)
  message(FATAL_ERROR "the packaged lumadrin-cli wrote beside the installed programs: ${beside_programs}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
