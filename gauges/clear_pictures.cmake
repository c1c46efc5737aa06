# Removes the PNGs in DIR, before the previews are drawn again.
#   cmake -DDIR=folder -P clear_pictures.cmake
file(GLOB pictures ${DIR}/*.png)
if(pictures)
  file(REMOVE ${pictures})
endif()
