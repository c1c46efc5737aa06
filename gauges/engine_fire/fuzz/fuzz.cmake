# One target per engine.
add_gauge_fuzz(zep_k_engfire1 ${CMAKE_CURRENT_LIST_DIR}/fire_handle_fuzz.cpp ENGINE_UNDER_TEST=1)
add_gauge_fuzz(zep_k_engfire2 ${CMAKE_CURRENT_LIST_DIR}/fire_handle_fuzz.cpp ENGINE_UNDER_TEST=2)
