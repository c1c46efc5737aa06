// The one part of Debian's stb_image_write that the host uses, without its implementation.
#pragma once

#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
