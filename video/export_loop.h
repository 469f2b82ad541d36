// The output kinds of a film, the file-name rules, and the one frame loop every writer runs:
// it renders the animation offscreen field by field, packs stereo eyes, optionally softens
// interlace combing, hands each frame to the writer and shows a progress window with Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "video/video_writer.h"

namespace video {

// The output kinds, stored in preferences.videoOutputFormat.
enum VideoOutputFormat : int32_t {
  DvRaw = 0,
  AviDvType1 = 1,
  AviDvType2 = 2,
  AviVfw = 3,
  AviDirectShow = 4,
  QuickTime = 5,
  WindowsMedia = 6,
  SingleImages = 7,
};

enum StereoMode : int16_t { StereoOff = 0, SideBySideHalf = 1, SideBySideFull = 2, LeftEyeOnly = 3, RightEyeOnly = 4 };
enum FieldOrder : int32_t { Progressive = 0, LowerFieldFirst = 1, UpperFieldFirst = 2 };

// The name of the file being written; names are limited to 511 characters.
constexpr int32_t exportFileNameCapacity = 512;
extern char16_t exportFileName[exportFileNameCapacity];

// Copies a name into exportFileName; false (nothing copied) when it has 512 characters or more.
bool setExportFileName(const std::u16string& name);

// The extension rule: when the name ends in the extension `ext` (with its dot) in any letter
// case the extension is lowered, otherwise it is appended. Only the exact extension counts.
void ensureExtension(std::u16string& name, const char16_t* ext);
void ensureDvExtension(std::u16string& name);
void ensureAviExtension(std::u16string& name);
void ensureMovExtension(std::u16string& name);
void ensureWmvExtension(std::u16string& name);
void ensureBmpExtension(std::u16string& name);
void ensureJpgExtension(std::u16string& name);
void ensurePngExtension(std::u16string& name);
void ensurePpmExtension(std::u16string& name);
void ensureTgaExtension(std::u16string& name);
void ensureTifExtension(std::u16string& name);
void ensureWebpExtension(std::u16string& name);
// Applies the extension the export command gives the output kind (none for images and for
// unknown kinds); the command stores the result back as the last video path.
void applyOutputExtension(std::u16string& name, int32_t videoOutputFormat);

// The numbered name of an image: "_" and the number with at least five digits before the last
// dot (film.png, 7 -> film_00007.png), written into exportFileName and returned.
std::u16string numberedFrameFileName(const std::u16string& name, int32_t number);

// Video for Windows result codes (the AVIERR values) and the UI text that names each.
constexpr int32_t avierrOk = 0;
constexpr int32_t avierrUnsupported = static_cast<int32_t>(0x80044065);
constexpr int32_t avierrBadFormat = static_cast<int32_t>(0x80044066);
constexpr int32_t avierrMemory = static_cast<int32_t>(0x80044067);
constexpr int32_t avierrInternal = static_cast<int32_t>(0x80044068);
constexpr int32_t avierrBadFlags = static_cast<int32_t>(0x80044069);
constexpr int32_t avierrBadParam = static_cast<int32_t>(0x8004406A);
constexpr int32_t avierrBadSize = static_cast<int32_t>(0x8004406B);
constexpr int32_t avierrBadHandle = static_cast<int32_t>(0x8004406C);
constexpr int32_t avierrFileRead = static_cast<int32_t>(0x8004406D);
constexpr int32_t avierrFileWrite = static_cast<int32_t>(0x8004406E);
constexpr int32_t avierrFileOpen = static_cast<int32_t>(0x8004406F);
constexpr int32_t avierrCompressor = static_cast<int32_t>(0x80044070);
constexpr int32_t avierrNoCompressor = static_cast<int32_t>(0x80044071);
constexpr int32_t avierrReadOnly = static_cast<int32_t>(0x80044072);
constexpr int32_t avierrNoData = static_cast<int32_t>(0x80044073);
constexpr int32_t avierrBufferTooSmall = static_cast<int32_t>(0x80044074);
constexpr int32_t avierrCantCompress = static_cast<int32_t>(0x80044075);
constexpr int32_t avierrUserAbort = static_cast<int32_t>(0x800440C6);
constexpr int32_t avierrError = static_cast<int32_t>(0x800440C7);
constexpr int32_t regdbClassNotRegistered = static_cast<int32_t>(0x80040154);
// UI text number (703..724) of an AVIFile result code; with its English wording in *english.
int32_t aviErrorText(int32_t result, const char** english = nullptr);

// The projection aspect factor of a pixelAspectKind; false for an unknown kind.
bool pixelAspectFactor(int32_t pixelAspectKind, float* factor);

// Softens combing between the rows of a 24-bit frame in place (threshold and strength from the
// preferences); nothing for fewer than three rows.
void deinterlaceBlend(uint8_t* frame, int32_t width, int32_t height);
void deinterlaceBlend(uint8_t* frame, int32_t width, int32_t height, int16_t threshold, int16_t strength);

// Switches the globe view to export rendering (quality, size, hidden window, no highlights),
// and back to the editor.
void beginExportRender();
void endExportRender();

// How one writer's loop differs from the others.
struct ExportLoopOptions {
  // DV: a stored full-width side-by-side mode becomes half width (and stays so).
  bool dvStereo = false;
  // QuickTime and Windows Media set the factor 1.0 for an unknown pixel aspect kind; the other
  // writers leave the aspect as it is.
  bool squareForUnknownAspect = false;
};

// Off: each frame is written before the next one renders, instead of beside it (the file is
// the same either way).
extern bool overlapFrameWriting;

// Renders the whole film into `writer` (see above): buffers, open, progress window, render
// state, every frame, close, view restored; reports every failure once and returns 0.
int32_t exportFrameLoop(VideoWriter& writer, const std::u16string& fileName, const ExportLoopOptions& options);

}  // namespace video
