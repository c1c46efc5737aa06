// stb_image_write's implementation, compiled alone and without the project's warnings.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "host/drawing/stb_png.h"
