// Reading map pictures (own-map images, map pack previews) through FreeImage from a file this
// program opened itself, as a regular file only: a FIFO or a device named like one never blocks.
#pragma once

#include <FreeImage.h>

#include <string>

// FreeImage's reading callbacks on a std::FILE* handle (writes are refused): for pictures read
// from a stream this program opened itself.
FreeImageIO readOnlyFileIo();

// Loads the picture at `path`: its format from the file's content, else `byName` (FIF_UNKNOWN
// to need the content to tell). Null when the path is no readable regular file or no picture.
FIBITMAP* loadRegularImageFile(const std::string& path, FREE_IMAGE_FORMAT byName);

