# add_host_library(<name> SOURCES ... [LINKS <libraries>...] [UNITY_BATCH <files>])
#
# One of the host's libraries, a static library of its folder's sources that links the libraries
# under it. The cross builds compile the host twice (Windows and 32-bit Linux), in units of
# UNITY_BATCH files (8 unless named), which halves the time the standard headers take, and so
# `make`'s; the page's build the same. The native build adds `<name>_optimised`, the same compiled optimised and without the
# sanitizers over the `_optimised` libraries under it, for bench/. Every library's name is kept
# in the global property HOST_LIBRARIES, for the builds that give them options of their own.
set(HOST_OPTIMISED_OPTIONS -O2 -DNDEBUG -fno-sanitize=all)

function(add_host_library name)
  cmake_parse_arguments(ARG "" "UNITY_BATCH" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} project_warnings)
  set_property(GLOBAL APPEND PROPERTY HOST_LIBRARIES ${name})
  if(NOT ARG_UNITY_BATCH)
    set(ARG_UNITY_BATCH 8)
  endif()
  if(CMAKE_CROSSCOMPILING)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_UNITY_BATCH})
  endif()
  if(CMAKE_CROSSCOMPILING OR GAUGE_FUZZ)
    return()
  endif()
  set(optimised_links "")
  foreach(library IN LISTS ARG_LINKS)
    if(TARGET ${library}_optimised)
      list(APPEND optimised_links ${library}_optimised)
    else()
      list(APPEND optimised_links ${library})
    endif()
  endforeach()
  add_library(${name}_optimised STATIC EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name}_optimised PUBLIC ${optimised_links} project_warnings)
  target_compile_options(${name}_optimised PRIVATE ${HOST_OPTIMISED_OPTIONS})
endfunction()
