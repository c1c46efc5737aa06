# Makes the folder DIR, or removes the PNGs in it, before a preview is drawn there again.
#   cmake -DDIR=folder -P clear_pictures.cmake
file(MAKE_DIRECTORY ${DIR})
file(GLOB pictures ${DIR}/*.png)
if(pictures)
  file(REMOVE ${pictures})
endif()
