// Pictures: PNG files read into an Image (draw/display.h), through libpng.
//
// Every PNG the format allows is read: grey, palette, RGB, with or without alpha or tRNS,
// 1 to 16 bits a channel, interlaced or not, as sRGB at 8 bits a channel. A pixel with alpha
// is laid over the background colour the caller gives, each of red, green and blue as
//
//     (picture * alpha + background * (255 - alpha) + 127) / 255     (alpha 0..255)
//
// and every pixel of the Image is opaque (0xFFRRGGBB). With MASK_COLOUR as the background a
// pixel of alpha below 128 becomes MASK_COLOUR and every other keeps its colour, so that
// imagePut(..., PUT_BLEND, 255) draws the picture's shape only (icons).
//
// Limits, checked before any pixel is decoded, so a hostile file costs no more than they say:
// a file of at most PICTURE_MAX_FILE_BYTES, a picture of at most PICTURE_MAX_SIDE pixels a
// side and PICTURE_MAX_PIXELS in all (128 MiB of Image). A file that breaks one, is no PNG,
// is cut short or damaged gives no Image and a message saying why; nothing is ever partly
// read into an Image. The file is read once, whole, so one that changes while it is read
// gives either picture or a damaged-file message. A build without libpng (the browser's, the
// Windows build's) reads none and says so.
//
//   Limits      PICTURE_MAX_FILE_BYTES, PICTURE_MAX_SIDE, PICTURE_MAX_PIXELS
//   Reading     Picture, pictureLoad, pictureDecode, pictureFree
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <bevel/draw/display.h>

namespace bevel {

// --- Limits ---------------------------------------------------------------------------------

constexpr int64_t PICTURE_MAX_FILE_BYTES = int64_t{256} << 20;  // 256 MiB of PNG file
constexpr int32_t PICTURE_MAX_SIDE = 16384;                     // pixels across or down
constexpr int64_t PICTURE_MAX_PIXELS = int64_t{1} << 25;        // 33,554,432: 8K, a 24 MP photo

// --- Reading --------------------------------------------------------------------------------

// What reading a picture gave: the Image, or why there is none.
struct Picture {
    Image* image = nullptr;  // the pixels, the caller's to free (pictureFree or imageDestroy)
    std::string error;       // "" with an image; else a message naming the fault, one line
};

// The PNG file at path, read whole and decoded over background. The messages:
//   "cannot read PATH: REASON"                    the system's reason (no such file, a folder)
//   "PATH is larger than 268435456 bytes, the most a picture file may have"
// and those of pictureDecode, "PATH: " before them.
Picture pictureLoad(const std::string& path, Colour background);
// size bytes of PNG decoded over background. The messages:
//   "not a PNG file (it begins as a GIF file)"   ... JPEG, BMP; or "not a PNG file"
//   "the picture is W x H; at most 16384 pixels a side"
//   "the picture is W x H, N pixels; at most 33554432"
//   "a damaged or cut-short PNG: DETAIL"          libpng's own words for what it found
//   "out of memory for a W x H picture"
//   "this build of Bevel reads no PNG files"
Picture pictureDecode(const uint8_t* bytes, size_t size, Colour background);
void pictureFree(Picture& picture);  // frees the image, image := null; error kept

}  // namespace bevel
