# cmake "-DTEMP=folder;folder..." -P no_check_folders.cmake
# Fails when a folder that panel_host check makes in a temporary folder (each may be a pattern)
# is still there.
set(patterns "")
foreach(folder IN LISTS TEMP)
  list(APPEND patterns "${folder}/panel_host_check_*")
endforeach()
file(GLOB left ${patterns})
if(left)
  message(FATAL_ERROR "check left temporary folders behind: ${left}")
endif()
message(STATUS "no temporary folder of check is left")
