# Every text in TEXTS (separated by |) quotes the gaugeNN lines of PANEL, all of them, as they are,
# and no gaugeNN line that PANEL does not hold.
#   cmake -DPANEL=sample_panel.cfg "-DTEXTS=README.md|INSTALL.txt" -P panel_lines.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${PANEL} lines REGEX "^gauge[0-9]+=")
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PANEL}: no gaugeNN lines")
endif()
string(REPLACE "|" ";" texts "${TEXTS}")
foreach(text IN LISTS texts)
  file(STRINGS ${text} quoted REGEX "^ *gauge[0-9]+=")
  list(TRANSFORM quoted STRIP)
  if(NOT quoted STREQUAL lines)
    string(REPLACE ";" "\n  " want "${lines}")
    string(REPLACE ";" "\n  " have "${quoted}")
    message(FATAL_ERROR "${text} quotes the panel lines\n  ${have}\nbut ${PANEL} holds\n  ${want}")
  endif()
endforeach()
