// Exporting the whole program's film in window tests: the preferences that make the export
// single full-frame PNG pictures, the name of each frame's picture, and the export itself.
#pragma once

#include <string>

#include "tests/app/program_driver.h"

namespace program_test {

// Changes the preferences the program wrote so that films are exported as single full-frame
// PNG pictures, without deinterlacing (call through ASSERT_NO_FATAL_FAILURE).
void exportFilmsAsPngFrames(Program& program);

// The exported picture of frame `number` (the first is 1) for the chosen name `film`.
std::string framePicture(const std::string& film, int number);

// Exports the film through the Export button, the video output dialog's Ok and the file dialog,
// and waits until the picture of its last frame (`frames`) is written and the progress window
// closed; a test failure when it never is or when a picture beyond the last frame was written
// (call through ASSERT_NO_FATAL_FAILURE).
void exportFilm(Program& program, unsigned long window, const ReportedDialog& controls,
                const std::string& film, int frames);

}  // namespace program_test
