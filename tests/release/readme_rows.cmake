# The rows of the README's table of tokens and events whose module matches MODULE_PATTERN (a
# regular expression for the name before `.gau`), as CMake lists of cells: the empty one before
# the first bar, the module, tokens, events. Included by the scripts that test the table.
function(readme_table_rows readme module_pattern out)
  set(section "## What each gauge reads and sends")
  file(READ ${readme} text)
  string(FIND "${text}" "${section}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${readme}: no section \"${section}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(REGEX REPLACE "\n## .*" "" text "${text}")  # up to the next section
  string(REPLACE ";" "," text "${text}")           # a list separator to CMake
  string(REGEX MATCHALL "\n\\| `${module_pattern}\\.gau` \\|[^\n]*" rows "${text}")
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()
