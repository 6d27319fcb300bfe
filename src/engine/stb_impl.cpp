// The one translation unit that holds the stb implementations; everyone else includes the headers only.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// Readable failure reasons ("unknown image type" rather than a code); they end up in log lines.
#define STBI_FAILURE_USERMSG
// Only the formats a phone's engine decodes for games, PNG and JPEG. The rest stay out: pictures from the
// web are outside input, this decoder's 16-bit PNM path writes past its buffer on a crafted header, and its
// TGA and BMP paths read past the end of a file as zeros, so 171 bytes made a 16-megapixel picture that
// took seconds to decode.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG

// The library's own code is not held to our warning set.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop
