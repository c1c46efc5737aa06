# The README's tables, read by the scripts that hold them to what the code does.

# The text of the README's section that starts with the heading SECTION, up to the next section,
# its ';' made ',' so that CMake lists of its lines stay whole.
function(readme_section readme section out)
  file(READ ${readme} text)
  string(FIND "${text}" "${section}\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "${readme}: no section \"${section}\"")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(REGEX REPLACE "\n## .*" "" text "${text}")  # up to the next section
  string(REPLACE ";" "," text "${text}")           # a list separator to CMake
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The rows of the README's table of tokens and events whose module matches MODULE_PATTERN (a
# regular expression for the name before `.gau`), as CMake lists of cells: the empty one before
# the first bar, the module, tokens, events.
function(readme_table_rows readme module_pattern out)
  readme_section(${readme} "## What each gauge reads and sends" text)
  string(REGEX MATCHALL "\n\\| `${module_pattern}\\.gau` \\|[^\n]*" rows "${text}")
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The lines of TEXT that match "\n" PATTERN, each turned into REPLACEMENT (its groups as \\1...).
function(readme_lines_as text pattern replacement out)
  string(REGEX MATCHALL "\n${pattern}" found "${text}")
  set(entries "")
  foreach(line IN LISTS found)
    string(REGEX REPLACE "^\n${pattern}$" "${replacement}" entry "${line}")
    list(APPEND entries "${entry}")
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# Stops, with both lists one entry a line, unless the list a text quotes (HAVE, introduced by
# SAYS) is the one the code holds (WANT, introduced by HOLDS).
function(readme_expect_same have want says holds)
  if(NOT have STREQUAL want)
    string(REPLACE ";" "\n  " want "${want}")
    string(REPLACE ";" "\n  " have "${have}")
    message(FATAL_ERROR "${says}\n  ${have}\n${holds}\n  ${want}")
  endif()
endfunction()
