# One test per engine: only the left handle's module binds PanelTone.
add_gauge_test(engine_fire1_test ${CMAKE_CURRENT_LIST_DIR}/fire_handle_test.cpp zep_k_engfire1
               ENGINE_UNDER_TEST=1 GAUGE_BINDS_SOUND_LIBRARY=1)
add_gauge_test(engine_fire2_test ${CMAKE_CURRENT_LIST_DIR}/fire_handle_test.cpp zep_k_engfire2
               ENGINE_UNDER_TEST=2 GAUGE_BINDS_SOUND_LIBRARY=0)
