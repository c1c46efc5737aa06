# Run after shipped_modules.cmake, for every preset but the art generator's own build.
#   GAUGE_PREVIEWS          MODULE:SCENARIO, the scenario with the facts' values in the build
#                           folder, for every build that draws the previews (under Wine, with the
#                           32-bit Linux host, in the page)
set(GAUGE_PREVIEWS)
set(scenarios)
set(named_facts)
foreach(module IN LISTS GAUGE_SHIPPED_MODULES)
  set(gauge ${GAUGE_FOLDER_${module}})
  set(scenario ${GAUGE_SCENARIO_${module}})
  string(REGEX REPLACE "\\.in$" "" expanded ${CMAKE_BINARY_DIR}/scenarios/${gauge}/${scenario})
  list(APPEND GAUGE_PREVIEWS ${module}:${expanded})
  list(APPEND scenarios ${gauge}:${CMAKE_CURRENT_LIST_DIR}/${gauge}/${scenario}:${expanded})
  file(READ ${CMAKE_CURRENT_LIST_DIR}/${gauge}/${scenario} text)
  string(REGEX MATCHALL "{[^}]+}" names "${text}")
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^{(.*)}$" "F(${gauge},\\1)" fact "${name}")
    list(APPEND named_facts "${fact}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES named_facts)
string(REPLACE ";" " " named_facts "${named_facts}")
# What the build takes from the gauges' headers, by a program that compiles them (build_facts.cpp),
# run here on the build machine as the art generator is:
#   the preview scenarios   with the facts' values, in scenarios/ of the build folder
#   GAUGE_BITMAPS_<module>  the ids of the module's bitmaps, from its resource_ids.h table
#   GAUGE_COCKPIT_LIT       the cockpit preview's arguments: the facts set levers forward, flaps
#                           1, gear down and both lamps lit (cockpit_lit.h); clicks at panel
#                           points of sample_panel.cfg pull the left fire handle and arm the right
#                           bottle. The values stay in cockpit_lit.txt of the build folder too,
#                           for the bench.
set(facts_program ${CMAKE_BINARY_DIR}/build_facts)
set(tables)
set(forced)
foreach(module IN LISTS GAUGE_SHIPPED_MODULES)
  string(APPEND tables "X(${module},${GAUGE_FOLDER_${module}})")
  list(APPEND forced -include ${CMAKE_CURRENT_LIST_DIR}/${GAUGE_FOLDER_${module}}/facts.h
       -include ${CMAKE_CURRENT_LIST_DIR}/${GAUGE_FOLDER_${module}}/resource_ids.h)
endforeach()
execute_process(COMMAND g++ -std=c++20 -I${CMAKE_CURRENT_LIST_DIR}/.. ${forced} "-DTABLES=${tables}"
                        "-DFACTS=${named_facts}" ${CMAKE_CURRENT_LIST_DIR}/build_facts.cpp
                        -o ${facts_program}
                RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "gauges/build_facts.cpp did not build: ${why}")
endif()
execute_process(COMMAND ${facts_program} OUTPUT_FILE ${CMAKE_BINARY_DIR}/gauge_facts.cmake
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${facts_program} failed: ${failed}")
endif()
include(${CMAKE_BINARY_DIR}/gauge_facts.cmake)
foreach(entry IN LISTS scenarios)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 gauge)
  list(GET parts 1 template)
  list(GET parts 2 expanded)
  get_filename_component(folder ${expanded} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  # Written beside and put in place only when it differs: a scenario left as it was keeps its
  # time, so that only the previews whose scenarios changed are drawn again.
  execute_process(COMMAND ${facts_program} ${gauge} ${template} ${expanded}.new
                  RESULT_VARIABLE failed ERROR_VARIABLE why)
  if(failed)
    message(FATAL_ERROR "${template}: ${why}")
  endif()
  file(COPY_FILE ${expanded}.new ${expanded} ONLY_IF_DIFFERENT)
  file(REMOVE ${expanded}.new)
endforeach()
string(REPLACE ";" "\n" lit "${GAUGE_COCKPIT_VALUES}")
file(WRITE ${CMAKE_BINARY_DIR}/cockpit_lit.txt "${lit}\n")
set(GAUGE_COCKPIT_LIT)
foreach(setting IN LISTS GAUGE_COCKPIT_VALUES)
  list(APPEND GAUGE_COCKPIT_LIT --set ${setting})
endforeach()
foreach(click IN LISTS GAUGE_COCKPIT_CLICKS)
  list(APPEND GAUGE_COCKPIT_LIT --click ${click})
endforeach()
file(GLOB facts_sources ${CMAKE_CURRENT_LIST_DIR}/*.h ${CMAKE_CURRENT_LIST_DIR}/*/*.h
     ${CMAKE_CURRENT_LIST_DIR}/*/*.txt.in ${CMAKE_CURRENT_LIST_DIR}/build_facts.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${facts_sources})
