// A main window in memory for the side panel, band and overlay tests: the generated skin
// sheet, the three toolkit fonts, the control set, laid out and painted at a given size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mainwindow/mainwindow.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override { open(1024, 720); }
  void TearDown() override { close(); }

  void open(int32_t width, int32_t height);
  void close();
  void repaint();

  // The colour of a window pixel as 0xRRGGBB.
  uint32_t pixel(int32_t x, int32_t y) const;
  // Saves the window's pixel buffer as output/<folder>/<name>.png.
  void savePng(const std::string& name) const;

  const Control& control(ControlId id) const;
  bool shown(ControlId id) const { return control(id).shown != 0; }

  GuiWindow record{};
};

// The mainwindow folder of the test output (created on first use).
std::string mainWindowOutputFolder();

// A globe without a viewer as the program's globe scene, with the scene's hooks registered:
// enough for route objects, screen overlays and the water's look. closeGlobeWithoutViewer ends it.
namespace TLV {
class Earth;
}
TLV::Earth* openGlobeWithoutViewer();
void closeGlobeWithoutViewer();
