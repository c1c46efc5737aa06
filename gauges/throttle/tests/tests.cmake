add_gauge_test(throttle_test ${CMAKE_CURRENT_LIST_DIR}/throttle_test.cpp zep_k_throttle
               GAUGE_BINDS_SOUND_LIBRARY=1)
