# GoogleTest for both builds: the system's natively, built from Debian's sources for Windows.
include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # Its sources look for Python, for their own tests only: a search of seconds at every configure.
  set(CMAKE_DISABLE_FIND_PACKAGE_Python ON)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/third_party/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  unset(CMAKE_DISABLE_FIND_PACKAGE_Python)
else()
  find_package(GTest REQUIRED)
endif()

# Where this machine runs no 32-bit programs, Wine cannot start: every Windows test is registered
# as skipped, saying why, so that the suite shows what did not run instead of failing or vanishing.
if(WIN32)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/runs-i386 OUTPUT_VARIABLE runs_i386
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_i386)
  if(no_i386)
    string(REGEX REPLACE "^no: " "" WINE_CANNOT_START "${runs_i386}")
    message(STATUS "The Windows tests will not run: Wine cannot start: ${WINE_CANNOT_START}")
    set(WINE_SKIP_TEXT "not run: Wine cannot start")
    function(add_test)
      cmake_parse_arguments(SKIPPED "" "NAME" "" ${ARGN})
      _add_test(NAME ${SKIPPED_NAME}
                COMMAND ${CMAKE_COMMAND} -E echo "${WINE_SKIP_TEXT}: ${WINE_CANNOT_START}")
      set_tests_properties(${SKIPPED_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "${WINE_SKIP_TEXT}")
    endfunction()
  endif()
endif()

# Wine runs every Windows test; one persistent wineserver serves the whole run.
if(WIN32)
  add_test(NAME wine.start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start-server)
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine)
  add_test(NAME wine.stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop-server)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# add_project_test(name SOURCES ... LIBS ... [ARGS ...])
# One GoogleTest program; each of its cases becomes a CTest test, under Wine when cross-building.
function(add_project_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE project_warnings GTest::gtest_main ${ARG_LIBS})
  if(CMAKE_CROSSCOMPILING)
    target_link_options(${name} PRIVATE -static)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(WINE_CANNOT_START)
    # Its cases are known only by running it: the program stands for them.
    add_test(NAME ${name} COMMAND ${name})
    return()
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." EXTRA_ARGS ${ARG_ARGS} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
                       DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                       PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
