# One test per engine.
add_gauge_test(engine_warning1_test ${CMAKE_CURRENT_LIST_DIR}/warning_lamp_test.cpp
               zep_k_engwarn1_center ENGINE_UNDER_TEST=1 GAUGE_BINDS_SOUND_LIBRARY=1)
add_gauge_test(engine_warning2_test ${CMAKE_CURRENT_LIST_DIR}/warning_lamp_test.cpp
               zep_k_engwarn2_center ENGINE_UNDER_TEST=2 GAUGE_BINDS_SOUND_LIBRARY=1)
