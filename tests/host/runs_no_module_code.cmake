# cmake -DHOST=a|b -DMODULE=m.gau -DDIR=folder -P runs_no_module_code.cmake
# `info` reads MODULE without running any of it: the mark its start-up code leaves in the current
# folder stays away. `render` then loads it, and the mark appears: the module does run code.
string(REPLACE "|" ";" host "${HOST}")
set(mark ${DIR}/module_code_ran.txt)
file(MAKE_DIRECTORY ${DIR})
file(REMOVE ${mark})
execute_process(COMMAND ${host} info ${MODULE} WORKING_DIRECTORY ${DIR} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "gauge \"host_fixture\"")
  message(FATAL_ERROR "info failed (${rc}):\n${out}${err}")
endif()
if(EXISTS ${mark})
  message(FATAL_ERROR "info ran the module's start-up code")
endif()
execute_process(COMMAND ${host} render ${MODULE} -o ${DIR}/loaded.png WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${mark})
  message(FATAL_ERROR "render should load the module and so run its start-up code (${rc}):\n${out}${err}")
endif()
