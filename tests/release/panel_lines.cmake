# Every text in TEXTS (separated by |) quotes the gaugeNN lines of PANEL, all of them, as they are,
# and no gaugeNN line that PANEL does not hold.
#   cmake -DPANEL=sample_panel.cfg "-DTEXTS=README.md|INSTALL.txt" -P panel_lines.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/readme_rows.cmake)
file(STRINGS ${PANEL} lines REGEX "^gauge[0-9]+=")
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PANEL}: no gaugeNN lines")
endif()
string(REPLACE "|" ";" texts "${TEXTS}")
foreach(text IN LISTS texts)
  file(STRINGS ${text} quoted REGEX "^ *gauge[0-9]+=")
  list(TRANSFORM quoted STRIP)
  readme_expect_same("${quoted}" "${lines}" "${text} quotes the panel lines" "but ${PANEL} holds")
endforeach()
