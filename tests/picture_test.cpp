// Reading PNG files into Images: every colour type to the same pixels, alpha over the
// background by the header's formula or as a shape, the real PNGs of the fuzz corpus as the
// headless display reads them, and every kind of bad file refused with its message and no
// Image (a header of 100,000 pixels a side, a decompression bomb, a cut-short or damaged file,
// a GIF renamed, a folder, a file past the size limit).
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/draw/picture.h>

using namespace bevel;

namespace {

using Bytes = std::vector<uint8_t>;

// width x height pixels (0xAARRGGBB) as an RGBA PNG.
Bytes encode(const std::vector<Colour>& pixels, uint32_t width, uint32_t height) {
    std::vector<uint8_t> rgba;
    for (Colour c : pixels) {
        for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(c >> shift));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    png_image_free(&image);
    return out;
}

// A PNG chunk: length, type, data and its CRC.
void chunk(Bytes& out, const char* type, const Bytes& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(length >> shift));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    const uLong crc = crc32(0, body.data(), static_cast<uInt>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(crc >> shift));
}

// A grey 8-bit PNG of the size given whose image data is `rows` rows of zeros deflated (all of
// them by default): well under a megabyte that inflates to width x height pixels.
Bytes greyOfZeros(uint32_t width, uint32_t height, int64_t rows = -1) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    for (uint32_t v : {width, height}) {
        for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<uint8_t>(v >> shift));
    }
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8 bits, grey, deflate, no filter, plain
    chunk(out, "IHDR", header);
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
    const Bytes row(size_t{width} + 1, 0);
    Bytes deflated(1 << 16);
    Bytes data;
    const int64_t count = rows < 0 ? int64_t{height} : rows;
    for (int64_t r = 0; r <= count; ++r) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = r < count ? static_cast<uInt>(row.size()) : 0;
        const int flush = r < count ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = deflated.data();
            z.avail_out = static_cast<uInt>(deflated.size());
            deflate(&z, flush);
            data.insert(data.end(), deflated.data(),
                        deflated.data() + deflated.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(out, "IDAT", data);
    chunk(out, "IEND", {});
    return out;
}

Bytes fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

const std::string CORPUS = BEVEL_SOURCE_DIR "/tests/fuzz/corpus/picture_fuzz/";

std::vector<Colour> pixelsOf(const Image* image) {
    return std::vector<Colour>(image->pixels, image->pixels + image->width * image->height);
}

// --- Reading --------------------------------------------------------------------------------

// One picture of opaque and see-through pixels, every alpha the rules treat apart.
const std::vector<Colour> FOUR = {0xFF102030, 0x80FF0000, 0x00FFFFFF, 0x7F00FF00};

TEST(PictureDecode, LaysAlphaOverTheBackgroundByTheFormula) {
    const Bytes png = encode(FOUR, 2, 2);
    Picture p = pictureDecode(png.data(), png.size(), 0x00000080);
    ASSERT_EQ(p.error, "");
    ASSERT_NE(p.image, nullptr);
    EXPECT_EQ(p.image->width, 2);
    EXPECT_EQ(p.image->height, 2);
    // red over blue at 128: (255*128 + 0*127 + 127) / 255 = 128, (0*128 + 128*127 + 127)/255 = 64
    const std::vector<Colour> wanted = {0xFF102030, 0xFF800040, 0xFF000080, 0xFF007F40};
    EXPECT_EQ(pixelsOf(p.image), wanted);
    pictureFree(p);
    EXPECT_EQ(p.image, nullptr);
}

TEST(PictureDecode, AsAShapeKeepsPixelsOfHalfAlphaOrMoreAndMasksTheRest) {
    const Bytes png = encode(FOUR, 2, 2);
    Picture p = pictureDecode(png.data(), png.size(), MASK_COLOUR);
    ASSERT_NE(p.image, nullptr);
    const std::vector<Colour> wanted = {0xFF102030, 0xFFFF0000, MASK_COLOUR, MASK_COLOUR};
    EXPECT_EQ(pixelsOf(p.image), wanted);
    pictureFree(p);
}

// The real files: palette of 2, 4 and 8 bits, grey, grey with alpha, 16-bit RGB, interlaced
// RGBA. Those without alpha, drawn, are what the headless display reads from the file itself.
TEST(PictureLoad, ReadsRealFilesOfEveryColourType) {
    struct Case {
        const char* file;
        int32_t width, height;
        bool opaque;  // no alpha, so the drawn picture is the file's own pixels
    };
    const Case cases[] = {
        {"git-favicon.png", 16, 16, true},      {"git-logo.png", 72, 27, false},
        {"python3-minus.png", 11, 11, true},    {"python3-file.png", 16, 16, false},
        {"cmake-StoreLogo.png", 50, 50, false}, {"imagemagick-display-8x8.png", 8, 8, true},
        {"vim-gvim-16x16.png", 16, 16, false},  {"libpng-pngtest.png", 91, 69, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture p = pictureLoad(CORPUS + c.file, 0x00FFFFFF);
        ASSERT_EQ(p.error, "");
        ASSERT_NE(p.image, nullptr);
        EXPECT_EQ(p.image->width, c.width);
        EXPECT_EQ(p.image->height, c.height);
        for (Colour pixel : pixelsOf(p.image)) ASSERT_EQ(pixel >> 24, 0xFFu);
        if (c.opaque) {
            headlessUse();
            ASSERT_TRUE(screenOpen(c.width, c.height, 32));
            imagePut(0, 0, p.image, PUT_COPY);
            EXPECT_EQ(headlessComparePng(CORPUS + c.file), "");
            screenClose();
        }
        pictureFree(p);
    }
}

// --- Bad files ------------------------------------------------------------------------------

TEST(PictureDecode, RefusesBadBytesWithTheirMessageAndNoImage) {
    const Bytes real = fileBytes(CORPUS + "libpng-pngtest.png");
    ASSERT_GT(real.size(), 1000u);
    Bytes damaged = real;
    damaged[damaged.size() / 2] ^= 0x55;  // inside the image data: its CRC no longer matches
    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;  // the whole message, or its start when it ends in ": "
    };
    const Case cases[] = {
        {"nothing", {}, "not a PNG file"},
        {"a GIF", gif, "not a PNG file (it begins as a GIF file)"},
        {"a JPEG's start",
         {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10},
         "not a PNG file (it begins as a JPEG file)"},
        {"the signature alone", Bytes(real.begin(), real.begin() + 8),
         "a damaged or cut-short PNG: "},
        {"100,000 pixels a side", greyOfZeros(100000, 100000, 0),
         "the picture is 100000 x 100000; at most 16384 pixels a side"},
        {"too many pixels", greyOfZeros(16384, 16384, 0),
         "the picture is 16384 x 16384, 268435456 pixels; at most 33554432"},
        {"a decompression bomb", greyOfZeros(8192, 4100),
         "the picture is 8192 x 4100, 33587200 pixels; at most 33554432"},
        {"cut short in its data", Bytes(real.begin(), real.begin() + real.size() / 2),
         "a damaged or cut-short PNG: "},
        {"image data of too few rows", greyOfZeros(64, 64, 10), "a damaged or cut-short PNG: "},
        {"a damaged chunk", damaged, "a damaged or cut-short PNG: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = pictureDecode(c.bytes.data(), c.bytes.size(), 0x00FFFFFF);
        EXPECT_EQ(p.image, nullptr);
        if (c.message.ends_with(": ")) {
            EXPECT_TRUE(p.error.starts_with(c.message) && p.error.size() > c.message.size())
                << p.error;
        } else {
            EXPECT_EQ(p.error, c.message);
        }
        pictureFree(p);
    }
}

// A bomb within the limits is read, at the size it claims and no more.
TEST(PictureDecode, ReadsTheLargestPictureTheLimitsAllow) {
    const Bytes bomb = greyOfZeros(PICTURE_MAX_SIDE, PICTURE_MAX_PIXELS / PICTURE_MAX_SIDE);
    EXPECT_LT(bomb.size(), size_t{1} << 20);
    Picture p = pictureDecode(bomb.data(), bomb.size(), 0);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(int64_t{p.image->width} * p.image->height, PICTURE_MAX_PIXELS);
    EXPECT_EQ(p.image->pixels[PICTURE_MAX_PIXELS - 1], 0xFF000000u);
    pictureFree(p);
}

TEST(PictureLoad, NamesTheFileInEveryMessage) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bevel-picture-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string renamed = (dir / "photo.png").string();
    std::ofstream(renamed, std::ios::binary) << "GIF89a\1\0\1\0\0\0\0";
    const std::string huge = (dir / "huge.png").string();
    std::ofstream(huge, std::ios::binary).close();
    std::filesystem::resize_file(huge, PICTURE_MAX_FILE_BYTES + 1);  // sparse: nothing written
    const std::string missing = (dir / "missing.png").string();
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {
        {missing, "cannot read " + missing + ": No such file or directory"},
        {dir.string(), "cannot read " + dir.string() + ": Is a directory"},
        {renamed, renamed + ": not a PNG file (it begins as a GIF file)"},
        {huge, huge + " is larger than 268435456 bytes, the most a picture file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Picture p = pictureLoad(c.path, 0);
        EXPECT_EQ(p.image, nullptr);
        EXPECT_EQ(p.error, c.message);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
