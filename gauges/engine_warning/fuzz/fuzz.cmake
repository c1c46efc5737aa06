# One target per engine.
add_gauge_fuzz(zep_k_engwarn1_center ${CMAKE_CURRENT_LIST_DIR}/warning_lamp_fuzz.cpp
               ENGINE_UNDER_TEST=1)
add_gauge_fuzz(zep_k_engwarn2_center ${CMAKE_CURRENT_LIST_DIR}/warning_lamp_fuzz.cpp
               ENGINE_UNDER_TEST=2)
