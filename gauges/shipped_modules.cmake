# The registry of shipped modules, once for every preset (the top CMakeLists.txt includes this, and
# the art generator's own build): each as MODULE:GAUGE:SCENARIO, GAUGE its folder beside this file
# (its facts.h and resource_ids.h) and SCENARIO its preview there, written with the names of its
# facts in braces ({FLAP_LEVER}).
# A gauge's folder holds all of it: its code, facts.h, resource_ids.h, previews, art/ (drawn by
# the art generator), tests/ (tests.cmake: its unit tests; *_hosted_test.cpp: the shipped module
# hosted), fuzz/ (fuzz.cmake: its fuzz targets) and examples/ (scenarios the release ships).
# The art generator, the previews, the tests and the fuzz targets read what this file sets:
#   GAUGE_SHIPPED_MODULES  the module names, in this order
#   GAUGE_FOLDER_<module>  its gauge's folder, relative to this one
#   GAUGE_FOLDERS          the gauges' folders, in this order, each once
#   GAUGE_SOURCE_DIR       this folder
#   GAUGE_HOSTED_TESTS     every gauge's tests of its shipped modules in our panel host
#   GAUGE_SCENARIO_<module> its preview scenario, in its gauge's folder
# What the build takes from the gauges' headers: build_facts.cmake.
set(GAUGE_SHIPPED
  zep_k_throttle:throttle:preview.txt.in
  zep_k_engfire1:engine_fire:preview_engfire1.txt.in
  zep_k_engfire2:engine_fire:preview_engfire2.txt.in
  zepk_gearlights:gear_lights:preview.txt.in
  zep_k_engwarn1_center:engine_warning:preview_engwarn1.txt.in
  zep_k_engwarn2_center:engine_warning:preview_engwarn2.txt.in)
set(GAUGE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GAUGE_SHIPPED_MODULES)
set(GAUGE_FOLDERS)
foreach(entry IN LISTS GAUGE_SHIPPED)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 module)
  list(GET parts 1 gauge)
  list(GET parts 2 scenario)
  list(APPEND GAUGE_SHIPPED_MODULES ${module})
  set(GAUGE_FOLDER_${module} ${gauge})
  set(GAUGE_SCENARIO_${module} ${scenario})
  list(APPEND GAUGE_FOLDERS ${gauge})
endforeach()
list(REMOVE_DUPLICATES GAUGE_FOLDERS)
set(GAUGE_HOSTED_TESTS)
foreach(gauge IN LISTS GAUGE_FOLDERS)
  file(GLOB hosted CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${gauge}/tests/*_hosted_test.cpp)
  list(APPEND GAUGE_HOSTED_TESTS ${hosted})
endforeach()
