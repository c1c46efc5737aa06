add_gauge_fuzz(zepk_gearlights ${CMAKE_CURRENT_LIST_DIR}/gear_lights_fuzz.cpp)
