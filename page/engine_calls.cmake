# The engine's calls, read from engine_calls.h's declarations: the link's exported names, and the
# script's bindings, one cwrap'd function each, under the function's own name.
#   engine_calls(<header> <bindings.js> <variable>) writes the bindings and sets <variable> to the
#   names, each with emscripten's leading underscore.
function(engine_calls header bindings names_variable)
  file(READ ${header} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  string(REGEX MATCH "extern \"C\" {([^}]*)}" block "${text}")
  string(REPLACE ";" "\n" declarations "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "[^\n]+\\([^)]*\\)" declarations "${declarations}")
  set(names "")
  set(calls "")
  foreach(declaration IN LISTS declarations)
    if(NOT declaration MATCHES "^ *(.+[ *])([a-z_0-9]+)\\(([^)]*)\\)$")
      message(FATAL_ERROR "${header}: '${declaration}' is no declaration of a function")
    endif()
    set(name ${CMAKE_MATCH_2})
    string(STRIP "${CMAKE_MATCH_1}" result)
    set(parameters "${CMAKE_MATCH_3}")
    _engine_calls_type("${result}" result_type)
    set(types "")
    string(REPLACE "," ";" parameters "${parameters}")
    foreach(parameter IN LISTS parameters)
      # The type without the parameter's name.
      string(REGEX REPLACE "[a-z_0-9]+ *$" "" type "${parameter}")
      string(STRIP "${type}" type)
      _engine_calls_type("${type}" type)
      list(APPEND types "${type}")
    endforeach()
    list(JOIN types ", " types)
    list(APPEND names _${name})
    string(APPEND calls "    ${name}: guard(instance.cwrap('${name}', ${result_type}, [${types}])),\n")
  endforeach()
  if(names STREQUAL "")
    message(FATAL_ERROR "${header}: no function declared")
  endif()
  file(CONFIGURE OUTPUT ${bindings} @ONLY CONTENT [[
// The engine's functions, as engine_calls.h declares them (made by the build from it): each
// called through `guard`, which the page gives to mark the engine broken when it traps.
// eslint-disable-next-line no-unused-vars
function panelEngineCalls(instance, guard) {
  'use strict';
  return {
@calls@  };
}
]])
  set(${names_variable} ${names} PARENT_SCOPE)
endfunction()

# How cwrap passes a C type: a const char* as a string, nothing for void, all else as a number.
function(_engine_calls_type c_type variable)
  string(REGEX REPLACE " +\\*" "*" c_type "${c_type}")
  if(c_type STREQUAL "const char*")
    set(${variable} "'string'" PARENT_SCOPE)
  elseif(c_type STREQUAL "void")
    set(${variable} "null" PARENT_SCOPE)
  else()
    set(${variable} "'number'" PARENT_SCOPE)
  endif()
endfunction()
