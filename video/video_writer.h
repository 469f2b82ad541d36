// The common shape of the video writers that the export frame loop drives: open the output,
// add one frame at a time, close it; the failure a writer met, for the loop to report once; and
// the hooks through which the loop shows messages to the user.
#pragma once

#include <cstdint>
#include <string>

namespace video {

// What went wrong in a writer: a UI text (0: nothing to show, for example a dialog the user
// cancelled), its English wording for the stand-in, and whether it belongs in the system
// error box instead of the message box.
struct WriterFailure {
  int32_t text = 0;
  const char* englishText = "";
  bool systemErrorBox = false;
};

class VideoWriter {
 public:
  virtual ~VideoWriter() = default;
  // Opens the output for frames of width x height at frameRate frames per second; false when
  // it could not be opened (failure() says why; no file that looks like a film is left).
  virtual bool open(const std::u16string& fileName, int32_t width, int32_t height, double frameRate) = 0;
  // Adds one frame of width x height pixels, 3 bytes each in the order blue, green, red, top
  // row first; false when the frame could not be added, which ends the export.
  virtual bool addFrame(const uint8_t* frame) = 0;
  // Finishes and closes the output, so that the frames added so far are a file players read;
  // false when it could not be finished. Nothing to do (true) when nothing is open.
  virtual bool close() = 0;
  const WriterFailure& failure() const { return failure_; }

 protected:
  // Keeps the first failure of an export (later ones follow from it).
  void fail(int32_t text, const char* englishText, bool systemErrorBox = false) {
    if (failure_.text == 0) failure_ = WriterFailure{text, englishText, systemErrorBox};
  }
  void clearFailure() { failure_ = WriterFailure{}; }

 private:
  WriterFailure failure_;
};

// Shows UI text `textNumber` (its English wording given for the stand-in) in the warning
// message box; set by the program at start-up, prints to stderr until then.
using ExportMessageHook = void (*)(int32_t textNumber, const char* englishText);
extern ExportMessageHook showExportMessage;
// Shows UI text `textNumber` in the system error box (used before a writer can start).
extern ExportMessageHook showExportErrorBox;

// Shows a writer's failure in the box it belongs in; nothing for a silent failure.
void reportWriterFailure(const WriterFailure& failure);

// UI texts of the writers.
constexpr int32_t textNotEnoughMemory = 5;
constexpr int32_t textErrorWritingFile = 23;
constexpr int32_t textErrorInCompression = 24;
constexpr int32_t textFileNotCreated = 25;
constexpr int32_t textErrorInitializingEncoder = 26;
constexpr int32_t textErrorInitializingAvi = 27;
constexpr int32_t textErrorInitializingDvLib = 28;

}  // namespace video
