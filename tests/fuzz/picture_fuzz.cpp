// The PNG reader under a fuzzer: the input is a file's bytes, read over a background colour
// and as a shape (MASK_COLOUR). Either there is an Image within the stated limits whose every
// pixel is opaque (MASK_COLOUR is too) and no message, or no Image and a message;
// both readings agree on which. The seeds are real PNGs from Debian's packages (their names
// say which: git, python3-dev, cmake-data, imagemagick-6.q16, vim-common, libpng-dev) in
// palette, grey, grey with alpha, 16-bit RGB and interlaced RGBA forms.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <bevel/draw/display.h>
#include <bevel/draw/picture.h>

using namespace bevel;

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "picture_fuzz: %s\n", what);
    std::abort();
}

// The invariants of one reading; whether it gave an Image.
bool check(const Picture& picture) {
    if ((picture.image == nullptr) == picture.error.empty()) broken("an image and a message");
    const Image* image = picture.image;
    if (!image) return false;
    if (image->width < 1 || image->height < 1 || image->width > PICTURE_MAX_SIDE ||
        image->height > PICTURE_MAX_SIDE ||
        int64_t{image->width} * image->height > PICTURE_MAX_PIXELS) {
        broken("an image outside the limits");
    }
    for (int64_t i = 0; i < int64_t{image->width} * image->height; ++i) {
        if ((image->pixels[i] >> 24) != 0xFF) broken("a pixel that is not opaque");
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Picture over = pictureDecode(data, size, 0x00336699);
    Picture shape = pictureDecode(data, size, MASK_COLOUR);
    if (check(over) != check(shape)) broken("one reading gave an image, the other none");
    if (over.image &&
        (over.image->width != shape.image->width || over.image->height != shape.image->height)) {
        broken("the two readings differ in size");
    }
    pictureFree(over);
    pictureFree(shape);
    return 0;
}
