# add_gauge_module(<gauge name> SOURCES ... [WITH_ART] [RESOURCES <rc files>...]
#                  [COMPILE_DEFINITIONS ...] [OUTPUT_DIRECTORY dir] [FILE_NAME name])
#
# Windows: builds <gauge name>.gau, a DLL that exports Linkage (ordinal 1) and ImportTable
# (ordinal 2) and nothing else, carries the version resource and the given resource scripts, and
# links no C run-time at all: its entry point is its own DllMain and KERNEL32 is its only import.
# Native: builds the gauge's records and callbacks as a static library `<gauge name>_records`
# (an object library, so that the records are always linked) for the unit tests, and for a
# shipped gauge `<gauge name>_optimised`, the same at the module's optimisation, for bench/.
# Browser (emscripten): `<gauge name>_web`, an object library of the gauge with its own copy of the
# frame, for the one program that links all six: the frame's names and the two exported records
# are renamed after the gauge, so that every gauge keeps its own records and state.
# WITH_ART links the module's bitmaps drawn by the art generator (art_generator/).
# FILE_NAME <name>: the target is still <gauge name>, but the file, and the DLL name in its export
# directory, are <name>.gau. For test fixtures that take a shipped gauge's name; each is built into
# a folder of its own.
# Modules built into the default folder are the ones `make` ships in dist/.
# Release settings of a module: fast and still small (-O2 without alignment padding: -Os costs the
# callbacks more than it saves in file blocks), stripped, unused sections dropped, no C++ runtime
# machinery.
set(GAUGE_MODULE_COMPILE_OPTIONS -O2
    "$<$<CXX_COMPILER_ID:GNU>:-fno-align-functions;-fno-align-jumps;-fno-align-loops;-fno-align-labels>"
    -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti
    -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fomit-frame-pointer -fno-ident)
# The same natively for the benchmarks, without what the native preset adds for its tests.
set(GAUGE_MODULE_BENCH_OPTIONS ${GAUGE_MODULE_COMPILE_OPTIONS} -fno-sanitize=all)
# In the module, with no C run-time: no loop may turn into a call of memset or memcpy, which
# frame/memory.cpp itself provides, and nothing may call the run-time's stack protector.
list(APPEND GAUGE_MODULE_COMPILE_OPTIONS -fno-tree-loop-distribute-patterns -fno-stack-protector)
# Arguments pushed at each call instead of stored into an area reserved at entry: no stack set-up
# in the functions that call nothing on their common path, and about a fifth less code. Pushing
# needs the probe of large frames off; the compiler probed only frames above 4000 bytes, and such a
# frame is now refused.
list(APPEND GAUGE_MODULE_COMPILE_OPTIONS -mno-accumulate-outgoing-args -mno-stack-arg-probe
     -Wframe-larger-than=4000)
# In the module, optimised as one unit: the frame's service callback then sees the gauge's constant
# plan, and a frame's two stage codes cost a compare or two.
set(GAUGE_MODULE_WHOLE_PROGRAM -flto)
# No C run-time start-up: the loader calls DllMain itself; libgcc only for what the compiler calls.
# The code is generated at the link, so the link gets the compile options too.
set(GAUGE_MODULE_LINK_OPTIONS ${GAUGE_MODULE_WHOLE_PROGRAM} ${GAUGE_MODULE_COMPILE_OPTIONS} -static
    -s -nostdlib -Wl,--entry,_DllMain@12 -Wl,--gc-sections -Wl,--exclude-all-symbols
    -Wl,--no-insert-timestamp)
set(GAUGE_MODULE_LINK_LIBRARIES kernel32 gcc)
set(GAUGE_MODULE_DIR ${CMAKE_BINARY_DIR}/modules CACHE INTERNAL "where the built .gau files go")
set(_gauge_module_templates ${CMAKE_CURRENT_LIST_DIR}/../frame)
set(_gauge_module_cmake ${CMAKE_CURRENT_LIST_DIR})

# link_as_gauge_module(<target>): a Windows DLL target compiled and linked as the modules are: its
# own DllMain the entry point, no C run-time, KERNEL32 at most, no timestamp, stripped. What our
# own loader of modules binds is then all that such a DLL needs.
function(link_as_gauge_module target)
  target_link_libraries(${target} PRIVATE project_warnings ${GAUGE_MODULE_LINK_LIBRARIES})
  target_compile_options(${target} PRIVATE ${GAUGE_MODULE_COMPILE_OPTIONS}
                                           ${GAUGE_MODULE_WHOLE_PROGRAM})
  target_link_options(${target} PRIVATE ${GAUGE_MODULE_LINK_OPTIONS})
endfunction()

# add_panel_tone(<target> <source> <folder>): a PanelTone.dll in <folder>, linked as the modules
# are; its import library in <folder>/lib, out of the loader's way.
function(add_panel_tone target source folder)
  add_library(${target} SHARED ${source})
  link_as_gauge_module(${target})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME PanelTone
                        RUNTIME_OUTPUT_DIRECTORY ${folder} ARCHIVE_OUTPUT_DIRECTORY ${folder}/lib)
endfunction()

function(add_gauge_module name)
  cmake_parse_arguments(ARG "WITH_ART" "OUTPUT_DIRECTORY;FILE_NAME"
                        "SOURCES;RESOURCES;DEPENDS;COMPILE_DEFINITIONS" ${ARGN})
  set(shipped OFF)
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${GAUGE_MODULE_DIR})
    set(shipped ON)
  endif()

  if(EMSCRIPTEN)
    add_library(${name}_web OBJECT ${ARG_SOURCES} ${GAUGE_WEB_FRAME_SOURCES})
    target_link_libraries(${name}_web PUBLIC project_warnings)
    target_compile_definitions(${name}_web PRIVATE ${ARG_COMPILE_DEFINITIONS} frame=${name}_frame
                               Linkage=${name}_Linkage ImportTable=${name}_ImportTable)
    # One unit per gauge: the page compiles six frames, and most of each file's time is the
    # standard headers they share.
    set_target_properties(${name}_web PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    if(shipped)
      set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${name})
    endif()
    return()
  endif()

  if(NOT CMAKE_CROSSCOMPILING)
    add_library(${name}_records OBJECT ${ARG_SOURCES})
    target_link_libraries(${name}_records PUBLIC frame project_warnings)
    target_compile_definitions(${name}_records PRIVATE ${ARG_COMPILE_DEFINITIONS})
    if(shipped)
      # The same records compiled as the module is and without the sanitizers, for the benchmarks.
      add_library(${name}_optimised OBJECT ${ARG_SOURCES})
      target_link_libraries(${name}_optimised PUBLIC frame_optimised project_warnings)
      target_compile_definitions(${name}_optimised PRIVATE ${ARG_COMPILE_DEFINITIONS})
      target_compile_options(${name}_optimised PRIVATE ${GAUGE_MODULE_BENCH_OPTIONS})
      set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${name})
    endif()
    return()
  endif()

  if(ARG_WITH_ART)
    gauge_bitmaps(${name} art_rc)
    list(APPEND ARG_RESOURCES ${art_rc})
    list(APPEND ARG_DEPENDS gauge_art)
  endif()

  set(GAUGE_NAME ${name})
  if(ARG_FILE_NAME)
    set(GAUGE_NAME ${ARG_FILE_NAME})
  endif()
  set(gen ${CMAKE_CURRENT_BINARY_DIR}/${name}_module)
  configure_file(${_gauge_module_templates}/module.def.in ${gen}/${GAUGE_NAME}.def @ONLY)
  configure_file(${_gauge_module_templates}/version.rc.in ${gen}/version.rc @ONLY)

  add_library(${name} SHARED ${ARG_SOURCES} ${gen}/${GAUGE_NAME}.def ${gen}/version.rc
              ${ARG_RESOURCES})
  target_link_libraries(${name} PRIVATE frame_module)
  link_as_gauge_module(${name})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".gau" OUTPUT_NAME ${GAUGE_NAME}
    RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  if(ARG_FILE_NAME)
    # Several modules share this file name: each gets its import library in a folder of its own,
    # so that they do not overwrite each other's.
    set_target_properties(${name} PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY}/lib)
  endif()
  target_compile_definitions(${name} PRIVATE ${ARG_COMPILE_DEFINITIONS})
  target_link_options(${name} PRIVATE -Wl,-Map=${gen}/${name}.map)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DMAP=${gen}/${name}.map -DMODULE=${name}
            -P ${_gauge_module_cmake}/check_link_map.cmake
    VERBATIM)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(shipped)
    set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${name})
  endif()
endfunction()
