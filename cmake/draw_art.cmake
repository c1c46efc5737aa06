# cmake -DGENERATOR=<generator source> -DART_BUILD=<dir> -DART_DIR=<dir> "-DART_FILES=a|b|..."
#       -P draw_art.cmake
# Brings the art build up to date: the art generator built with the build machine's compiler, and
# the art it draws into ART_DIR, drawn again when any of ART_FILES is missing. The cross builds
# share one art build and may ask at the same time: one at a time builds, the others then find it
# done. Quiet unless something fails.
file(MAKE_DIRECTORY ${ART_BUILD})
# Waited for without a timeout: CMake tries a lock with one only once a second, and a build that
# finds the art done would wait most of that second.
file(LOCK ${ART_BUILD} DIRECTORY GUARD PROCESS RESULT_VARIABLE locked)
if(locked)
  message(FATAL_ERROR "draw_art: cannot lock ${ART_BUILD}: ${locked}")
endif()

function(run what)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${log}\ndraw_art: ${what} failed in ${ART_BUILD}")
  endif()
endfunction()

set(drawn ${ART_DIR}/drawn)  # what the art build marks drawn
# An art build configured from another source folder (the generator moved) starts again.
set(cache ${ART_BUILD}/CMakeCache.txt)
if(EXISTS ${cache})
  file(STRINGS ${cache} source REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
  if(NOT source STREQUAL "CMAKE_HOME_DIRECTORY:INTERNAL=${GENERATOR}")
    file(REMOVE ${cache} ${ART_BUILD}/build.ninja)
    file(REMOVE_RECURSE ${ART_BUILD}/CMakeFiles)
  endif()
endif()
# Every module waits for the art, and the generator runs for well under a second: it is compiled
# for a short compile (-O1), its PNG encoder apart at -O2. The bitmaps are the same bytes at any
# level.
if(NOT EXISTS ${ART_BUILD}/build.ninja)
  run("configuring the art generator"
      ${CMAKE_COMMAND} -S ${GENERATOR} -B ${ART_BUILD} -G Ninja -DCMAKE_CXX_COMPILER=g++
      -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DGAUGE_ART_DIR=${ART_DIR})
endif()
string(REPLACE "|" ";" files "${ART_FILES}")
foreach(file IN LISTS files)
  if(NOT EXISTS ${file})
    file(REMOVE_RECURSE ${drawn})
    break()
  endif()
endforeach()
# On a share of the cores: it runs beside the builds that wait for it, which have work of their own.
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
math(EXPR jobs "${cores} / 4")
if(jobs LESS 2)
  set(jobs 2)
endif()
run("drawing the art" ${CMAKE_COMMAND} --build ${ART_BUILD} -j ${jobs})
