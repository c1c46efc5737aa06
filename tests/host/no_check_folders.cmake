# cmake -DPREFIX=wine-prefix -P no_check_folders.cmake
# Fails when a folder that panel_host check makes in the temporary folder is still there.
file(GLOB left "${PREFIX}/drive_c/users/*/Temp/panel_host_check_*"
     "${PREFIX}/drive_c/users/*/AppData/Local/Temp/panel_host_check_*")
if(left)
  message(FATAL_ERROR "check left temporary folders behind: ${left}")
endif()
message(STATUS "no temporary folder of check is left")
