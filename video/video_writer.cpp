// Default stand-ins of the writers' message hooks, and the one place failures are shown.

#include "video/video_writer.h"

#include <cstdio>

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
