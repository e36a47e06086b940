// PNG files through libpng's simplified interface.
#include "png_file.h"

#include <png.h>

#include <vector>

namespace bevel {

bool pngWrite(const std::string& path, const Colour* pixels, int32_t width, int32_t height) {
    if (width < 1 || height < 1) return false;
    // Widened before multiplying, as 50000 x 50000 already exceeds int32_t.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<png_byte> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // PNG_FORMAT_RGB wants the bytes in the order red, green, blue whatever the machine's byte
        // order, hence the shifts: 0xFF112233 is stored as 11 22 33.
        rgb[i * 3] = (pixels[i] >> 16) & 0xFF;
        rgb[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
        rgb[i * 3 + 2] = pixels[i] & 0xFF;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // The first 0 asks for no conversion to 8 bits, the second for tightly packed rows, as rgb was
    // filled.
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace bevel
