# host/GUIDE.md's tables of checks and of levels must say what `check --list` prints: every check
# by name and part, in the report's order, and each level's counts and time.
#   cmake -DHOST=emulator|panel_host -DREADME=host/GUIDE.md -P readme_checks.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../release/readme_rows.cmake)
string(REPLACE "|" ";" host "${HOST}")
execute_process(COMMAND ${host} check --list RESULT_VARIABLE failed OUTPUT_VARIABLE listed
                ERROR_VARIABLE err)
if(failed)
  message(FATAL_ERROR "check --list failed (${failed}): ${err}")
endif()
string(REPLACE "\r" "" listed "${listed}")
string(REPLACE ";" "," listed "${listed}")  # a list separator to CMake
set(number "([0-9]+)")
readme_lines_as("${listed}" "  ([a-z]+\\.[a-z0-9-]+) +([a-z]+) [^\n]*" "\\1 \\2" listed_checks)
readme_lines_as("${listed}" "  ([a-z]+) +${number} +${number} +${number} +${number} +${number}"
                "\\1 \\2 \\3 \\4 \\5 \\6" listed_levels)
if(NOT listed_checks OR NOT listed_levels)
  message(FATAL_ERROR "check --list named no checks or no levels:\n${listed}")
endif()

readme_section(${README} "## The checks (`check`)" text)
readme_lines_as("${text}" "\\| `([a-z]+\\.[a-z0-9-]+)` \\| ([a-z]+) \\|[^\n]*" "\\1 \\2" checks)
set(cell " \\| ${number}")
readme_lines_as("${text}" "\\| `([a-z]+)`${cell}${cell}${cell}${cell}${cell} min \\|[^\n]*"
                "\\1 \\2 \\3 \\4 \\5 \\6" levels)
set(levels_in_seconds "")
foreach(level IN LISTS levels)
  string(REGEX MATCH "[0-9]+$" minutes "${level}")
  math(EXPR seconds "${minutes} * 60")
  string(REGEX REPLACE "[0-9]+$" "${seconds}" level "${level}")
  list(APPEND levels_in_seconds "${level}")
endforeach()

readme_expect_same("${checks}" "${listed_checks}" "${README}: its tables of checks name"
                   "but check --list names")
readme_expect_same("${levels_in_seconds}" "${listed_levels}" "${README}: its table of levels says"
                   "but check --list says")
