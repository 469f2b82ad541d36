// Conversion of rendered blue-green-red frames into the planar Y, Cr, Cb frame the DV encoder
// reads (4:2:0 for 576-line frames, 4:1:1 for 480-line frames), through a fixed transfer curve.
#pragma once

#include <cstdint>

namespace video {

// Size of yuvFrameBuffer: one 720 x 576 frame at 1.5 bytes per pixel.
constexpr int32_t yuvFrameBufferSize = 622080;

// Transfer curve applied to every channel before conversion; built by buildGammaTable.
extern int32_t gammaTable[256];
// The planar frame of the last conversion: Y (w*h), then Cr, then Cb.
extern uint8_t yuvFrameBuffer[yuvFrameBufferSize];

// Fills gammaTable unless it is filled already.
void buildGammaTable();

// Converts a w x h frame (3 bytes per pixel, blue-green-red, top row first) into
// yuvFrameBuffer with 2x2 chroma; 0, or -1 (nothing written) for a null frame, a size below
// 2 x 2 or a frame larger than the buffer. An odd last row or column is not converted.
int32_t rgbToYuv420(const uint8_t* frame, int32_t w, int32_t h);

// As rgbToYuv420 with chroma averaged over four pixels of one row (4:1:1); -1 for a null frame,
// a width below 4 or a frame larger than the buffer.
int32_t rgbToYuv411(const uint8_t* frame, int32_t w, int32_t h);

// Converts width x height pixels of Y, Cb, Cr, A into B, G, R, A (or A, R, G, B); nothing is
// done for null buffers or empty sizes.
void yuvaToBgra(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);
void yuvaToArgb(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);

}  // namespace video
