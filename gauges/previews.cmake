# The previews, for every build that draws them (under Wine, with the 32-bit Linux host, in the
# page): each shipped gauge's scenario (MODULE:SCENARIO, beside this file), and what the cockpit
# shows lit: levers forward, flaps 1, gear down, both lamps lit, the left fire handle pulled and
# the right bottle armed (clicks at panel points of sample_panel.cfg).
set(GAUGE_PREVIEWS
  zep_k_throttle:throttle/preview.txt
  zep_k_engfire1:engine_fire/preview_engfire1.txt
  zep_k_engfire2:engine_fire/preview_engfire2.txt
  zepk_gearlights:gear_lights/preview.txt
  zep_k_engwarn1_center:engine_warning/preview_engwarn1.txt
  zep_k_engwarn2_center:engine_warning/preview_engwarn2.txt)
set(GAUGE_COCKPIT_LIT --set 128=11000 --set 163=11000 --set 328=5462 --set 325=0 --set 332=16383
    --set 333=16383 --set 334=16383 --set 564=1 --set 574=1 --click 38,25 --click 518,70)
set(GAUGE_SHIPPED_MODULES "")
foreach(entry IN LISTS GAUGE_PREVIEWS)
  string(REGEX REPLACE ":.*" "" module ${entry})
  list(APPEND GAUGE_SHIPPED_MODULES ${module})
endforeach()
set(GAUGE_PREVIEW_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
