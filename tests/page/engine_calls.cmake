# The page's scripts call exactly the engine's functions engine_calls.h declares: each one
# declared is called somewhere (else it is exported for nothing), and each `.panel_...` a script
# calls is declared (else it is undefined until the moment it is called).
#   cmake -DHEADER=page/engine_calls.h -DSCRIPTS=a.js|b.js -DSCRATCH=<dir> -P engine_calls.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../page/engine_calls.cmake)
engine_calls(${HEADER} ${SCRATCH}/engine_calls.js exported)
list(TRANSFORM exported REPLACE "^_" "")

string(REPLACE "|" ";" scripts "${SCRIPTS}")
set(called "")
foreach(script IN LISTS scripts)
  file(READ ${script} text)
  string(REGEX MATCHALL "\\.panel_[a-z_0-9]+" names "${text}")
  list(TRANSFORM names REPLACE "^\\." "")
  list(APPEND called ${names})
endforeach()
list(REMOVE_DUPLICATES called)

set(unused ${exported})
set(undeclared ${called})
if(called)
  list(REMOVE_ITEM unused ${called})
  list(REMOVE_ITEM undeclared ${exported})
endif()
if(unused OR undeclared)
  message(FATAL_ERROR "${HEADER} declares, and no script calls: ${unused}\n"
                      "the scripts call, and ${HEADER} does not declare: ${undeclared}")
endif()
list(LENGTH exported count)
message(STATUS "the scripts call the ${count} functions ${HEADER} declares, and no other")
