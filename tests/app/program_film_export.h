// Exporting the whole program's film in window tests: the preferences that make the export
// single full-frame BMP pictures, the name of each frame's picture, and the export itself.
#pragma once

#include <string>

#include "tests/app/program_driver.h"

namespace program_test {

// Changes the preferences the program wrote so that films are exported as single full-frame
// BMP pictures, without deinterlacing (call through ASSERT_NO_FATAL_FAILURE). The pixels are
// those of any other picture format; a PNG film at the strongest compression spent a fifth of
// the program's time in these tests compressing frames that are read once and thrown away.
void exportFilmsAsBmpFrames(Program& program);

// The exported picture of frame `number` (the first is 1) for the chosen name `film`.
std::string framePicture(const std::string& film, int number);

// Exports the film through the Export button, the video output dialog's Ok and the file dialog,
// and waits until the picture of its last frame (`frames`) is written and the progress window
// closed; a test failure when it never is or when a picture beyond the last frame was written
// (call through ASSERT_NO_FATAL_FAILURE).
void exportFilm(Program& program, unsigned long window, const ReportedDialog& controls,
                const std::string& film, int frames);

}  // namespace program_test
