# add_host_library(<name> SOURCES ... [LINKS <libraries>...] [UNITY_BATCH <files>])
#
# One of the host's libraries, a static library of its folder's sources that links the libraries
# under it, compiled in units of UNITY_BATCH files (8 unless named): each build compiles the host
# at least twice (Windows and 32-bit Linux; natively under the sanitizers and optimised for
# bench/), and units halve the time the standard headers take. A build that compiles them its own
# way (the page's) sets the global properties HOST_LIBRARY_OPTIONS and HOST_LIBRARY_HEADERS
# (headers to precompile) first; the first library precompiles them and the others reuse its
# headers. The native build adds `<name>_optimised`, the same compiled optimised and without the
# sanitizers over the `_optimised` libraries under it, for bench/.
set(HOST_OPTIMISED_OPTIONS -O3 -DNDEBUG -fno-sanitize=all)

# The options a build gives the host's libraries and the objects they carry.
function(host_library_options target)
  get_property(options GLOBAL PROPERTY HOST_LIBRARY_OPTIONS)
  target_compile_options(${target} PRIVATE ${options})
endfunction()

function(add_host_library name)
  cmake_parse_arguments(ARG "" "UNITY_BATCH" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} project_warnings)
  host_library_options(${name})
  get_property(headers GLOBAL PROPERTY HOST_LIBRARY_HEADERS)
  get_property(first GLOBAL PROPERTY HOST_LIBRARY_FIRST)
  if(headers AND first)
    # Every library is compiled with the same options: the first one's headers serve them all.
    target_precompile_headers(${name} REUSE_FROM ${first})
  elseif(headers)
    target_precompile_headers(${name} PRIVATE ${headers})
    set_property(GLOBAL PROPERTY HOST_LIBRARY_FIRST ${name})
  endif()
  if(NOT ARG_UNITY_BATCH)
    set(ARG_UNITY_BATCH 8)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_UNITY_BATCH})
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
  set_target_properties(${name}_optimised PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${ARG_UNITY_BATCH})
endfunction()
