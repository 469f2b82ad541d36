// The font-style file (".fnt"): one text style moved between projects.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kFontStyleMagic = 0x57515A32;  // "WQZ2"
constexpr int32_t kFontStyleVersion = 256;
constexpr int kFontStyleFileSize = 196;

// Asks for a file name and writes the style being edited; 0 when written. -1 on cancel, and -1
// after a warning (UI text 25 "file could not be created" or 39 "file could not be written")
// when the file cannot be saved; an existing file of that name is then left as it was.
int32_t saveFontStyleFile();

// Asks for a file and reads it into the style being edited; -1 on cancel or when the file is
// not a font-style file (the style then stays unchanged), else 0.
int32_t loadFontStyleFile();

// Writes the style being edited to `path`; 0 when the file was written, -1 otherwise.
int32_t writeFontStyleFile(const std::u16string& path);

// Reads `path` into the style being edited; 0 read, -1 missing, foreign, wrong version or short
// (the style stays unchanged).
int32_t readFontStyleFile(const std::u16string& path);

// Makes a file name end in ".fnt" (an existing ".FNT" in any case becomes lower case).
void ensureFontStyleExtension(std::u16string& name);

constexpr int32_t kTextFontStyleFilter = 525;
constexpr int32_t kTextFileNotCreated = 25;
constexpr int32_t kTextFileNotWritten = 39;
