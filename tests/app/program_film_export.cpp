// Exporting the whole program's film in window tests.
#include "tests/app/program_film_export.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/preferences.h"

namespace program_test {

void exportFilmsAsBmpFrames(Program& program) {
  std::vector<unsigned char> prefs = fileBytes(program.preferencesPath());
  // The file is patched as a raw image of the struct, so the offsets below hold only while both
  // have the same size.
  ASSERT_EQ(prefs.size(), sizeof(Preferences));
  auto put32 = [&](size_t offset, int32_t value) { std::memcpy(prefs.data() + offset, &value, 4); };
  put32(offsetof(Preferences, videoOutputFormat), 7);  // single pictures
  put32(offsetof(Preferences, imageFormat), 0);        // BMP: nothing to compress
  put32(offsetof(Preferences, fullFrameImages), 1);
  // Two 16-bit zeros clear four bytes starting at deinterlaceEnabled.
  const int16_t off[2] = {0, 0};
  std::memcpy(prefs.data() + offsetof(Preferences, deinterlaceEnabled), off, sizeof off);
  FILE* f = std::fopen(program.preferencesPath().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The result is kept rather than asserted here, because a failing ASSERT returns at once and
  // would leave the file open.
  const bool written = std::fwrite(prefs.data(), 1, prefs.size(), f) == prefs.size();
  ASSERT_EQ(std::fclose(f), 0);
  ASSERT_TRUE(written);
}

std::string framePicture(const std::string& film, int number) {
  char digits[16];
  // Film "a/trip.avi" and number 12 give "a/trip_00012.bmp"; a name without a dot is kept whole.
  std::snprintf(digits, sizeof digits, "_%05d.bmp", number);
  return film.substr(0, film.rfind('.')) + digits;
}

void exportFilm(Program& program, unsigned long window, const ReportedDialog& controls,
                const std::string& film, int frames) {
  // Counted before the first click, so that dialogs reported earlier are not taken for the ones
  // this export opens.
  const int outputs = program.dialogCount("videooutput"), files = program.dialogCount("filedialog");
  clickControl(window, controls, 416);
  ReportedDialog output, fileDialog;
  ASSERT_TRUE(program.waitForDialog("videooutput", outputs, output, 20000)) << program.output();
  clickControl(window, output, 100);
  ASSERT_TRUE(program.waitForDialog("filedialog", files, fileDialog, 20000)) << program.output();
  ASSERT_NO_FATAL_FAILURE(chooseFileInDialog(fileDialog.window, film));
  const std::string last = framePicture(film, frames);
  // The size rules out a missing or barely begun picture, and the closed progress window shows
  // that the export has ended, which the check for a surplus picture relies on.
  ASSERT_TRUE(waitUntil([&] { return fileBytes(last).size() > 1000 && !program.progressOpen(); }, 600000))
      << "no picture of the film's last frame: " << program.output();
  EXPECT_TRUE(fileBytes(framePicture(film, frames + 1)).empty()) << "more pictures than frames";
}

}  // namespace program_test
