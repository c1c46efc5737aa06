# The portable host's sources, named once for every build that compiles them: the host's own
# libraries, the benchmarks (optimised, without sanitizers), the fuzz targets and the browser page.
set(HOST_CORE_SOURCES
  compositor dib element_plan element_rules event_log file_names files gauge_under_test host_session image
  layout_edit module module_call module_image module_thunk numbers panel_file panel_layout panel_render panel_run
  picture_key placeholder placement png records scenario scenario_run sprite text)
# The PE reader, apart: the module checks of the tests use it without the rest.
set(HOST_PE_SOURCES load_gate pe_image pe_mapping start_up_rule)
foreach(list IN ITEMS HOST_CORE_SOURCES HOST_PE_SOURCES)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  list(TRANSFORM ${list} APPEND .cpp)
endforeach()
# Debian's stb, header-only: png.cpp includes its stb_image_write.
set(HOST_STB_INCLUDE /usr/include/stb)
