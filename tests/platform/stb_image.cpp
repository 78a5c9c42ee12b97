// The PNG and BMP reader that tests use as an independent decoder.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
