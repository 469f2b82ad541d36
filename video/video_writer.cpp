// Default stand-ins of the writers' message hooks.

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

}  // namespace video
