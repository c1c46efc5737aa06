# Packs the gauges' bitmaps, as the art generator drew them, into one gzip-compressed tar and
# writes it into a C++ source as bytes: the browser has no files to read them from, and
# compressed they cost the page a fraction of their size.
# TOP names files packed at the archive's top by their own names: the sample panel's background.
#   cmake -DART_DIR=build/art -DMODULES="a;b" "-DTOP=a.bmp|b.bmp" -DOUT=embedded_art_data.cpp
#         -P embed_art.cmake
cmake_minimum_required(VERSION 3.25)
set(files "")
foreach(module IN LISTS MODULES)
  file(GLOB bitmaps RELATIVE ${ART_DIR} ${ART_DIR}/${module}/*.bmp)
  list(SORT bitmaps)
  list(APPEND files ${bitmaps})
endforeach()
get_filename_component(out_dir ${OUT} DIRECTORY)
set(archive ${out_dir}/art.tar.gz)
# Packed from copies of one mode, since tar keeps each file's: the builder's umask stays out of
# the page.
set(packed ${out_dir}/art_packed)
file(REMOVE_RECURSE ${packed})
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  file(COPY ${ART_DIR}/${file} DESTINATION ${packed}/${folder}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
string(REPLACE "|" ";" top "${TOP}")
foreach(path IN LISTS top)
  get_filename_component(name ${path} NAME)
  file(COPY ${path} DESTINATION ${packed} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
                                                           WORLD_READ)
  list(APPEND files ${name})
endforeach()
# One fixed time on every entry: the same bitmaps make the same page, byte for byte.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${archive} --format=gnutar
                        "--mtime=2000-01-01 00:00:00 UTC" -- ${files}
                WORKING_DIRECTORY ${packed} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "embed_art: cannot pack the bitmaps of ${ART_DIR}")
endif()
file(READ ${archive} hex HEX)
# ... and no time in the gzip header either (bytes 4 to 7).
string(SUBSTRING "${hex}" 0 8 head)
string(SUBSTRING "${hex}" 16 -1 tail)
set(hex "${head}00000000${tail}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(CONFIGURE OUTPUT ${OUT} @ONLY CONTENT "// The art generator's bitmaps, <module>/<id>.bmp, and the sample panel's background in a
// gzip-compressed tar; written by embed_art.cmake at build time.
#include \"page/embedded_art.h\"

namespace host::web {

constexpr std::uint8_t ART_ARCHIVE[] = {
@bytes@};

std::span<const std::uint8_t> art_archive() {
  return ART_ARCHIVE;
}

}  // namespace host::web
")
