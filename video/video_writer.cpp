// Default stand-ins of the writers' message hooks, and the one place failures are shown.

#include "video/video_writer.h"

#include <cstdio>

#include "platform/hook_registry.h"

namespace video {
namespace {
void messageToStderr(int32_t textNumber, const char* englishText) {
  std::fprintf(stderr, "Trelvana: %s (text %d)\n", englishText ? englishText : "", textNumber);
}
}  // namespace

ExportMessageHook showExportMessage = messageToStderr;
ExportMessageHook showExportErrorBox = messageToStderr;

void reportWriterFailure(const WriterFailure& failure) {
  if (failure.text == 0) return;
  (failure.systemErrorBox ? showExportErrorBox : showExportMessage)(failure.text, failure.englishText);
}

}  // namespace video

// The start-up wiring check watches these hooks.
TLV_REGISTER_HOOK(video::showExportMessage)
TLV_REGISTER_HOOK(video::showExportErrorBox)
