# The six shipped modules, once for every preset (the top CMakeLists.txt includes this): each as
# MODULE:GAUGE:SCENARIO, GAUGE its folder beside this file (its facts.h and resource_ids.h) and
# SCENARIO its preview there. resources/, the previews, the Linux host's tests and the fuzz
# targets read what this file sets:
#   GAUGE_SHIPPED_MODULES  the module names, in this order
#   GAUGE_FOLDER_<module>  its gauge's folder, relative to this one
#   GAUGE_PREVIEWS         MODULE:GAUGE/SCENARIO, for every build that draws the previews (under
#                          Wine, with the 32-bit Linux host, in the page)
set(GAUGE_SHIPPED
  zep_k_throttle:throttle:preview.txt
  zep_k_engfire1:engine_fire:preview_engfire1.txt
  zep_k_engfire2:engine_fire:preview_engfire2.txt
  zepk_gearlights:gear_lights:preview.txt
  zep_k_engwarn1_center:engine_warning:preview_engwarn1.txt
  zep_k_engwarn2_center:engine_warning:preview_engwarn2.txt)
set(GAUGE_SHIPPED_MODULES)
set(GAUGE_PREVIEWS)
foreach(entry IN LISTS GAUGE_SHIPPED)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 module)
  list(GET parts 1 gauge)
  list(GET parts 2 scenario)
  list(APPEND GAUGE_SHIPPED_MODULES ${module})
  list(APPEND GAUGE_PREVIEWS ${module}:${gauge}/${scenario})
  set(GAUGE_FOLDER_${module} ${gauge})
endforeach()
# What the cockpit preview shows lit: levers forward, flaps 1, gear down, both lamps lit, the left
# fire handle pulled and the right bottle armed (clicks at panel points of sample_panel.cfg).
set(GAUGE_COCKPIT_LIT --set 128=11000 --set 163=11000 --set 328=5462 --set 325=0 --set 332=16383
    --set 333=16383 --set 334=16383 --set 564=1 --set 574=1 --click 38,25 --click 518,70)
set(GAUGE_PREVIEW_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
