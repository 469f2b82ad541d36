// Test pictures, file helpers and an FFmpeg runner shared by the video tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace videotest {

// A natural-looking test picture: smooth gradients, a checkerboard with hard edges, a disc and
// fine stripes; 3 bytes per pixel, blue-green-red, top row first.
std::vector<uint8_t> naturalPicture(int width, int height, int phase = 0);

// Folder for this subsystem's test output (created).
std::string outputFolder();

std::vector<uint8_t> readFile(const std::string& path);

// Runs a command line built by the test (no outside input), returns its exit status and
// everything it printed on stdout and stderr.
int runCommand(const std::string& command, std::string* output);

bool haveFfmpeg();

// PSNR in dB of two byte planes of equal size (99 for identical planes).
double psnr(const uint8_t* a, const uint8_t* b, size_t n);

}  // namespace videotest
