// Writes images of the toolkit tests as PNG files into the test output folder for review.
#pragma once

#include <cstdint>
#include <string>

// The gui folder of the test output (created on first use).
std::string guiOutputFolder();

// Saves a 32-bit blue-green-red buffer (stride in pixels) as a PNG; false on failure.
bool saveBgrxPng(const std::string& path, const uint32_t* pixels, int width, int height, int stride);

// Saves an RGB image (3 bytes per pixel, red first), optionally with an alpha plane.
bool saveRgbPng(const std::string& path, const uint8_t* rgb, int width, int height,
                const uint8_t* alpha = nullptr);

// Saves an RGBA image (4 bytes per pixel, red first).
bool saveRgbaPng(const std::string& path, const uint8_t* rgba, int width, int height);
