// The common shape of the video writers that the export frame loop drives: open the output,
// add one frame at a time, close it; and the hooks through which writers report to the user.
#pragma once

#include <cstdint>
#include <string>

namespace video {

class VideoWriter {
 public:
  virtual ~VideoWriter() = default;
  // Opens the output for frames of width x height at frameRate frames per second; false when it
  // could not be opened (the writer has reported why).
  virtual bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) = 0;
  // Adds one frame of width x height pixels, 3 bytes each in the order blue, green, red, top
  // row first; false when the frame could not be added (reported), which ends the export.
  virtual bool addFrame(const uint8_t* frame) = 0;
  // Finishes and closes the output; the frames added so far stay a valid file.
  virtual void close() = 0;
};

// Shows UI text `textNumber` (its English wording given for the stand-in) in the warning
// message box; set by the program at start-up, prints to stderr until then.
using ExportMessageHook = void (*)(int32_t textNumber, const char* englishText);
extern ExportMessageHook showExportMessage;
// Shows UI text `textNumber` in the system error box (used before a writer can start).
extern ExportMessageHook showExportErrorBox;

// UI texts of the writers.
constexpr int32_t textNotEnoughMemory = 5;
constexpr int32_t textErrorWritingFile = 23;
constexpr int32_t textErrorInCompression = 24;
constexpr int32_t textFileNotCreated = 25;
constexpr int32_t textErrorInitializingEncoder = 26;
constexpr int32_t textErrorInitializingAvi = 27;
constexpr int32_t textErrorInitializingDvLib = 28;

}  // namespace video
