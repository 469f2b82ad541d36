// Helpers of the GPS import tests: a private scratch folder, files written into it, and the
// path of the shared fixture files.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/folders.h"
#include "platform/text.h"
#include "routes/gps_import.h"

// The folder of the GPS fixture files.
inline std::string gpsFixturePath(const std::string& name) {
  return std::string(TLV_SOURCE_DIR) + "/tests/fixtures/gps/" + name;
}

inline std::u16string wide(const std::string& path) { return platform::utf8ToUtf16(path); }

// A test with a fresh scratch folder, removed afterwards together with the point list.
class GpsScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = platform::makePrivateTempFolder("gps-test");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    freeGpsPoints();
    platform::removeFolderTree(folder_);
  }

  // Writes `bytes` to a file of that name in the scratch folder; returns its path.
  std::string writeFile(const std::string& name, std::string_view bytes) {
    std::string path = folder_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
  }

  // Writes the file and imports it; returns importGpsFile's result.
  int importText(const std::string& name, std::string_view bytes) {
    return importGpsFile(wide(writeFile(name, bytes)));
  }

  std::string folder_;
};
