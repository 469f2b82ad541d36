// Rendering of the globe scene: the 3D window's graphics context, one frame to the window or
// into a caller's 24-bit buffer (whole or one interlaced field), optionally after every tile
// has arrived.
#pragma once

#include <cstdint>

#include "globe/earth.h"
#include "platform/gl_window.h"

// The read-back request: buffer (width x height x 3 bytes, blue-green-red, top row first) or
// nullptr; field mode 0 whole frame, 1 odd source rows, other values even source rows;
// parity 0 or not 0 picks which buffer rows a field fills.
struct FrameCapture {
  uint8_t* buffer = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t fieldMode = 0;
  int32_t parity = 0;
};
extern FrameCapture frameCapture;

// Off: `settlingRenderWouldRepeat` always answers false (every settling render is drawn).
extern bool reuseSettledFrames;

// Off: the frames a waited render draws for the pager draw every pass (Earth::pagerOnlyFrame
// stays false), as the last frame does.
extern bool leaveOutUnseenPasses;

// Creates the 3D window's context (mode 0 no multisampling, 1 and 2 four samples falling back
// to fewer) and builds the main view on it. 0 failure, 1 ready, 2 radeon, 3 intel.
int createViewContext(TLV::Earth* scene, platform::NativeWindow window, int multisampleMode);

// Renders one frame (with `wait`, until every tile has arrived) and reads it back into
// `buffer` when one is given; the buffer is not written after the call returns. 1 when a
// frame was rendered, 0 without viewer or main view.
int renderFrameToBuffer(TLV::Earth* scene, uint8_t* buffer, int32_t width, int32_t height,
                        int32_t fieldMode, int32_t parity, bool wait);

// True when a render without waiting into `buffer` with this size, field mode and parity would
// write exactly what the buffer holds: the last render was a waited one into the same buffer and
// rows that got every tile, no frame was drawn since, and the frame would repeat
// (Earth::frameWouldRepeat). The export's settling render is then left out.
bool settlingRenderWouldRepeat(TLV::Earth* scene, const uint8_t* buffer, int32_t width, int32_t height,
                               int32_t fieldMode, int32_t parity);

// Copies a read-back RGB image (`rgb`, row 0 at the bottom, `width` x `height`) into `buffer`
// as blue-green-red with the row order of the field mode and parity. Rows outside the frame
// (odd heights) are never written.
void copyCapturedRows(const uint8_t* rgb, int32_t width, int32_t height, uint8_t* buffer,
                      int32_t fieldMode, int32_t parity);
