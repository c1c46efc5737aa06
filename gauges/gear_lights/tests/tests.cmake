add_gauge_test(gear_lights_test ${CMAKE_CURRENT_LIST_DIR}/gear_lights_test.cpp zepk_gearlights
               GAUGE_BINDS_SOUND_LIBRARY=1)
