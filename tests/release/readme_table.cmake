# The row for MODULE in the README's table of tokens and events must name exactly the tokens and events that the gauge's program
# finds: the numbers in backticks of the row's second cell (tokens) and third cell (events).
#   cmake -DPROGRAM=gauge_update_<module> -DMODULE=<module> -DREADME=README.md -P readme_table.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} surface OUTPUT_VARIABLE found RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} surface failed: ${failed}")
endif()
string(REGEX MATCH "tokens([ 0-9]*)\nevents([ 0-9]*)" _ "${found}")
string(STRIP "${CMAKE_MATCH_1}" tokens)
string(STRIP "${CMAKE_MATCH_2}" events)
string(REPLACE " " ";" tokens "${tokens}")
string(REPLACE " " ";" events "${events}")

set(section "## What each gauge reads and sends")
file(READ ${README} text)
string(FIND "${text}" "${section}\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README}: no section \"${section}\"")
endif()
string(SUBSTRING "${text}" ${start} -1 text)
string(REGEX REPLACE "\n## .*" "" text "${text}")  # up to the next section
string(REPLACE ";" "," text "${text}")           # a list separator to CMake
string(REGEX MATCHALL "\n\\| `${MODULE}\\.gau` \\|[^\n]*" rows "${text}")
list(LENGTH rows count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${README}: ${count} table rows start with `${MODULE}.gau`; expected 1")
endif()
string(STRIP "${rows}" row)
string(REPLACE "|" ";" cells "${row}")
# Cells: the empty one before the first bar, the module, tokens, events.
foreach(column IN ITEMS 2 3)
  list(GET cells ${column} cell)
  string(REGEX MATCHALL "`[0-9]+`" numbers "${cell}")
  string(REPLACE "`" "" numbers "${numbers}")
  list(REMOVE_DUPLICATES numbers)
  list(SORT numbers COMPARE NATURAL)
  set(cell_${column} "${numbers}")
endforeach()
if(NOT cell_2 STREQUAL tokens OR NOT cell_3 STREQUAL events)
  message(FATAL_ERROR "${README}, row of ${MODULE}: tokens [${cell_2}], events [${cell_3}]; "
                      "the gauge names tokens [${tokens}] and sends events [${events}]")
endif()
