# Writes the gauges' bitmaps, as the art generator drew them, into a C++ source as byte arrays:
# the browser has no files to read them from.
#   cmake -DART_DIR=build/art -DMODULES="a;b" -DOUT=embedded_art_data.cpp -P embed_art.cmake
cmake_minimum_required(VERSION 3.25)
set(arrays "")
set(entries "")
foreach(module IN LISTS MODULES)
  file(GLOB bitmaps RELATIVE ${ART_DIR}/${module} ${ART_DIR}/${module}/*.bmp)
  list(SORT bitmaps)
  foreach(file IN LISTS bitmaps)
    string(REPLACE ".bmp" "" id ${file})
    file(READ ${ART_DIR}/${module}/${file} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
    string(APPEND arrays "constexpr std::uint8_t ${module}_${id}[] = {\n${bytes}};\n")
    string(APPEND entries "    {\"${module}\", ${id}, ${module}_${id}, sizeof ${module}_${id}},\n")
  endforeach()
endforeach()
file(CONFIGURE OUTPUT ${OUT} @ONLY CONTENT "// Drawn by the art generator; written by embed_art.cmake at build time.
#include \"host/web/embedded_art.h\"

namespace host::web {
namespace {
@arrays@}  // namespace

const std::span<const EmbeddedBitmap> embedded_art() {
  static constexpr EmbeddedBitmap all[] = {
@entries@  };
  return all;
}

}  // namespace host::web
")
