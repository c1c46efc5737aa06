add_gauge_fuzz(zep_k_throttle ${CMAKE_CURRENT_LIST_DIR}/throttle_fuzz.cpp)
