// What the text layer's own files (a recovery file) need of the exact files beyond their
// public interface: a load of a format known beforehand, and the lines put out as a save
// would write them.
#pragma once

#include <cstdint>
#include <string>

#include <bevel/text/text_file.h>
#include "file_system.h"

namespace bevel {

// A load in steps (text_file.h) of a file written in a known format after `skip` bytes of
// something else: split at its line end, decoded by its encoding, its final line end as told.
TextFileLoading* textFileLoadStartKnown(const std::string& fileName, int64_t skip,
                                        const TextFileFormat& format, std::string* reason);
// One line's bytes as textFileSave writes them in the encoding (TextEncoding), no line end;
// false when a write failed or a character has no byte in the encoding.
bool textFilePutLine(FileOutput* output, const std::string& text, int32_t encoding);
// The lines as textFileSave writes them; false when a write failed.
bool textFilePut(FileOutput* output, const TextBuffer* buffer, const TextFileFormat& format);

}  // namespace bevel
