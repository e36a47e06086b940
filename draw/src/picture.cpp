// PNG files into Images through libpng's simplified reading interface, which takes every
// colour type and bit depth to 8-bit sRGB and reports a damaged file in its message.
#include <bevel/draw/picture.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#if BEVEL_PICTURE_PNG
#include <png.h>
#endif

namespace bevel {

namespace {

Picture failed(std::string error) {
    Picture picture;
    picture.error = std::move(error);
    return picture;
}

#if BEVEL_PICTURE_PNG
// What a file that is no PNG most likely is, from its first bytes; "" when none of these.
const char* formatOf(const uint8_t* bytes, size_t size) {
    auto begins = [&](const char* magic, size_t length) {
        // The length test comes first so that memcmp never reads past a file shorter than the
        // magic it is compared with.
        return size >= length && std::memcmp(bytes, magic, length) == 0;
    };
    if (begins("GIF87a", 6) || begins("GIF89a", 6)) return "GIF";
    if (begins("\xFF\xD8\xFF", 3)) return "JPEG";
    if (begins("BM", 2)) return "BMP";
    return "";
}

std::string sizeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// (top * alpha + bottom * (255 - alpha) + 127) / 255 for each of red, green and blue.
Colour over(Colour top, uint32_t alpha, Colour bottom) {
    // Starts opaque, and each channel is then or-ed into its own byte. Adding 127 rounds to
    // nearest: top 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150. The sum is
    // at most 65152, so a result never exceeds 255 and cannot spill into the next channel.
    Colour out = 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t t = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
        out |= ((t * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}
#endif

}  // namespace

Picture pictureDecode(const uint8_t* bytes, size_t size, Colour background) {
#if BEVEL_PICTURE_PNG
    constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Null, too few bytes and a wrong signature all end here, before libpng sees the data; an
    // empty file read by pictureLoad does too.
    if (!bytes || size < sizeof SIGNATURE || std::memcmp(bytes, SIGNATURE, sizeof SIGNATURE)) {
        const std::string format = bytes ? formatOf(bytes, size) : "";
        return failed(format.empty() ? "not a PNG file"
                                     : "not a PNG file (it begins as a " + format + " file)");
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        const std::string detail = png.message;
        png_image_free(&png);
        return failed("a damaged or cut-short PNG: " + detail);
    }
    // the limits before a single row is inflated
    const uint32_t width = png.width, height = png.height;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    const uint64_t pixels = uint64_t{width} * height;
    std::string refused;
    if (width > PICTURE_MAX_SIDE || height > PICTURE_MAX_SIDE) {
        refused = "the picture is " + sizeText(width, height) + "; at most " +
                  std::to_string(PICTURE_MAX_SIDE) + " pixels a side";
    } else if (pixels > static_cast<uint64_t>(PICTURE_MAX_PIXELS)) {
        refused = "the picture is " + sizeText(width, height) + ", " + std::to_string(pixels) +
                  " pixels; at most " + std::to_string(PICTURE_MAX_PIXELS);
    }
    // The casts to int32_t run only when both limits were kept; a null image therefore means
    // either a refusal above or a failed allocation, which the next test tells apart by refused
    // being empty.
    Image* image = refused.empty()
                       ? imageCreate(static_cast<int32_t>(width), static_cast<int32_t>(height))
                       : nullptr;
    if (refused.empty() && !image)
        refused = "out of memory for a " + sizeText(width, height) + " picture";
    if (!refused.empty()) {
        png_image_free(&png);
        return failed(refused);
    }
    // 0xAARRGGBB in memory is B, G, R, A on a little-endian machine and A, R, G, B on another
    png.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    // A row stride of 0 means rows packed without padding, so the loop below can treat the image
    // as one run of width * height pixels. The alpha is kept and not multiplied into the colours,
    // which is what over expects, so libpng needs no background here.
    if (!png_image_finish_read(&png, nullptr, image->pixels, 0, nullptr)) {
        const std::string detail = png.message;
        png_image_free(&png);
        imageDestroy(image);
        return failed("a damaged or cut-short PNG: " + detail);
    }
    png_image_free(&png);
    // A mask has no partial cover, so alpha is cut in the middle: 127 becomes MASK_COLOUR, 128 the
    // pixel's own colour made opaque. With any other background the pixels are mixed with it, and
    // fully opaque ones need no work.
    const bool masked = background == MASK_COLOUR;
    for (Colour& pixel : std::span(image->pixels, static_cast<size_t>(pixels))) {
        const uint32_t alpha = pixel >> 24;
        if (masked) pixel = alpha < 128 ? MASK_COLOUR : pixel | 0xFF000000;
        else if (alpha < 255) pixel = over(pixel, alpha, background);
    }
    Picture picture;
    // The image now belongs to the Picture, and the caller gives it back through pictureFree.
    picture.image = image;
    return picture;
#else
    (void)bytes;
    (void)size;
    (void)background;
    return failed("this build of Bevel reads no PNG files");
#endif
}

Picture pictureLoad(const std::string& path, Colour background) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return failed("cannot read " + path + ": " + std::strerror(errno));
    const std::string tooLarge = path + " is larger than " +
                                 std::to_string(PICTURE_MAX_FILE_BYTES) +
                                 " bytes, the most a picture file may have";
    // the size it says first, then what reading finds (a file may grow while it is read)
    std::error_code unknown;
    // The error_code overload reports failure without throwing. Its result is then the largest
    // uintmax_t, so the test needs !unknown, or a file of unknown size would be refused as too
    // large; the reading loop limits that one instead.
    const uintmax_t said = std::filesystem::file_size(path, unknown);
    if (!unknown && said > static_cast<uintmax_t>(PICTURE_MAX_FILE_BYTES)) {
        std::fclose(file);
        return failed(tooLarge);
    }
    std::vector<uint8_t> bytes;
    std::string error;
    uint8_t chunk[65536];
    for (;;) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Tested after every chunk, so the buffer never holds more than one chunk beyond the
        // limit, however long the file grows.
        if (static_cast<int64_t>(bytes.size()) > PICTURE_MAX_FILE_BYTES) {
            error = tooLarge;
            break;
        }
        // A short read means the end or an error, and ferror tells which. A file of exactly 131072
        // bytes takes a third read, which gets 0 bytes and ends the loop.
        if (got < sizeof chunk) {
            if (std::ferror(file)) error = "cannot read " + path + ": " + std::strerror(errno);
            break;
        }
    }
    std::fclose(file);
    if (!error.empty()) return failed(error);
    Picture picture = pictureDecode(bytes.data(), bytes.size(), background);
    if (!picture.error.empty()) picture.error = path + ": " + picture.error;
    return picture;
}

void pictureFree(Picture& picture) {
    imageDestroy(picture.image);
    // Cleared so that the caller's Picture keeps no pointer to the destroyed image.
    picture.image = nullptr;
}

}  // namespace bevel
