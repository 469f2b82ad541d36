// The DV library interface: AVI writer and silent audio encoder behind the documented calls.

#include "platform/dv_lib.h"

#include <cstring>
#include <new>

#include "platform/dv_audio.h"
#include "platform/dv_avi_writer.h"
#include "platform/text.h"

namespace platform {

// Wraps the AVI writer and a frame counter in heap-allocated handles and turns bool results into 0
// or -1. A caller creates a handle, passes it frame by frame and then deletes it. For the AVI
// writer the delete call also finishes the file, so its result counts as much as that of each
// write.
struct DvLibAviWriter {
  DvAviWriter writer;
};

struct DvLibAudioEncoder {
  bool pal;
  int32_t frameBytes;
  int64_t frames;
};

int32_t DVLibInit() { return 0; }

void DVLibExit() {}

int32_t AVIWriterCreate(DvLibAviWriter** handle, const char16_t* fileName, int32_t aviType,
                        int32_t reserved, int32_t frameBytes) {
  (void)reserved;
  if (!handle || !fileName) return -1;
  *handle = nullptr;
  DvLibAviWriter* w = new (std::nothrow) DvLibAviWriter;
  if (!w) return -1;
  if (!w->writer.open(utf16ToUtf8(std::u16string(fileName)), aviType != 0, frameBytes)) {
    // *handle is still null here, so after -1 the caller has nothing to delete.
    delete w;
    return -1;
  }
  *handle = w;
  return 0;
}

int32_t AVIWriterWrite(DvLibAviWriter* handle, const uint8_t* frame) {
  if (!handle || !frame) return -1;
  return handle->writer.writeFrame(frame) ? 0 : -1;
}

int32_t AVIWriterDelete(DvLibAviWriter* handle) {
  if (!handle) return -1;
  const bool ok = handle->writer.close();
  // The handle is gone even when closing failed, so the call cannot be repeated.
  delete handle;
  return ok ? 0 : -1;
}

int32_t DVAudioEncoderCreate(DvLibAudioEncoder** handle, int32_t frameBytes, int32_t sampleRate) {
  if (!handle) return -1;
  *handle = nullptr;
  if ((frameBytes != 144000 && frameBytes != 120000) || sampleRate != 48000) return -1;
  *handle = new (std::nothrow) DvLibAudioEncoder{frameBytes == 144000, frameBytes, 0};
  return *handle ? 0 : -1;
}

int32_t DVAudioEncodeSilence(DvLibAudioEncoder* encoder, const uint8_t* in, uint8_t* out) {
  if (!encoder || !in || !out) return -1;
  // memmove allows buffers that partly overlap; encoding in place needs no copy.
  if (in != out) std::memmove(out, in, static_cast<size_t>(encoder->frameBytes));
  // The first frame gets number 0, the next 1, so one encoder serves one sequence of frames in
  // order.
  writeSilentDvAudio(out, encoder->pal, encoder->frames++);
  return 0;
}

int32_t DVAudioEncoderDelete(DvLibAudioEncoder* encoder) {
  delete encoder;
  return 0;
}

}  // namespace platform
