# cmake -DMAP=<link map> -DMODULE=<name> -P check_link_map.cmake
# A module links no C run-time, so nothing would ever run a constructor, a destructor or a TLS
# callback: a global that needs one would stay unbuilt without a word. The linker folds those
# tables into .text, where the file no longer shows them, so the link map is read instead.
file(STRINGS "${MAP}" entries REGEX "^ \\.(ctors|dtors|init_array|fini_array|tls|CRT)")
foreach(entry IN LISTS entries)
  if(entry MATCHES "^ ([^ ]+) +0x[0-9a-f]+ +0x0*([1-9a-f][0-9a-f]*) +(.*)$")
    message(FATAL_ERROR "${MODULE}: ${CMAKE_MATCH_3} puts ${CMAKE_MATCH_1} code or data in the "
                        "module, which nothing runs; make the global constinit")
  endif()
endforeach()
