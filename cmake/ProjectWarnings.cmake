# Warnings are errors in both builds; applied per target so that third-party code keeps its own.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Werror)
target_include_directories(project_warnings INTERFACE ${PROJECT_SOURCE_DIR})
