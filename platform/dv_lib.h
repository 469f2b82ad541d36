// The DV library interface the DV-in-AVI export calls: library start and end, the AVI writer
// for DV type 1 and type 2 files, and the DV audio encoder that fills frames with silence.
#pragma once

#include <cstdint>

namespace platform {

struct DvLibAviWriter;
struct DvLibAudioEncoder;

// Starts the library; 0 when it is ready.
int32_t DVLibInit();
// Releases the library.
void DVLibExit();

// Creates the AVI file `fileName` (UTF-16) for frames of frameBytes; aviType 0 writes DV
// type 1, any other value type 2; `reserved` is always 0. 0 on success with *handle set.
int32_t AVIWriterCreate(DvLibAviWriter** handle, const char16_t* fileName, int32_t aviType,
                        int32_t reserved, int32_t frameBytes);
// Appends one frame of the size given at creation; 0 when written.
int32_t AVIWriterWrite(DvLibAviWriter* handle, const uint8_t* frame);
// Finishes and closes the file and frees the writer; 0 when the file was finished cleanly.
int32_t AVIWriterDelete(DvLibAviWriter* handle);

// Creates an audio encoder for frames of frameBytes at sampleRate (48,000 only); 0 on success.
int32_t DVAudioEncoderCreate(DvLibAudioEncoder** handle, int32_t frameBytes, int32_t sampleRate);
// Writes silent 16-bit stereo audio with its AAUX packs into the audio blocks of a DV frame;
// `in` and `out` may be the same frame. 0 on success.
int32_t DVAudioEncodeSilence(DvLibAudioEncoder* encoder, const uint8_t* in, uint8_t* out);
// Releases the encoder; null is ignored.
int32_t DVAudioEncoderDelete(DvLibAudioEncoder* encoder);

}  // namespace platform
