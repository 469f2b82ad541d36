// The Texts tab in the real program under Xvfb, driven like a user with xdotool: a new free
// text on the free texts page, its first line typed past the 39 characters a line holds, and
// the record as the crash backup saves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/program_driver.h"

using namespace program_test;

namespace {

// The offset of a UTF-16 text in the bytes, or npos.
size_t findUtf16(const std::vector<unsigned char>& bytes, const std::string& text) {
  std::vector<unsigned char> wide;
  for (char c : text) {
    wide.push_back(static_cast<unsigned char>(c));
    wide.push_back(0);
  }
  for (size_t i = 0; i + wide.size() <= bytes.size(); ++i)
    if (std::memcmp(bytes.data() + i, wide.data(), wide.size()) == 0) return i;
  return std::string::npos;
}

TEST(TextWindow, ANewFreeTextKeepsAtMost39CharactersInALine) {
  Program program("text_window");
  const unsigned long window = startNewProject(program);
  ASSERT_NE(window, 0u) << program.output();
  // Texts tab, free texts page, new (dynamic) text.
  clickAt(window, 512, 14);
  clickAt(window, 741, 55);
  clickAt(window, 707, 144);
  // The new text's page shows (its first line's field among it) once the panel is at rest.
  settledScreenshot(window, "texts_free_new_text.png");
  // Type 45 characters into the first line; the field takes 39.
  const std::string typed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";
  clickAt(window, 848, 254);
  xdotool("type --delay 30 " + typed);
  xdotool("key Return");
  clickAt(window, 900, 690);  // somewhere neutral: the field's edit ends
  settledScreenshot(window, "texts_free_typed_line.png");

  // The crash backup holds the project as it is now (written every 302nd tick of the loop,
  // which a software-rendered view on a loaded machine can stretch well beyond 8 s: more than
  // 100 s were seen, so the wait allows up to 300 s).
  const std::string backup = program.backupPath();
  std::vector<unsigned char> bytes;
  size_t at = std::string::npos;
  ASSERT_TRUE(waitUntil([&] {
    bytes = fileBytes(backup);
    at = findUtf16(bytes, typed.substr(0, 39));
    return at != std::string::npos;
  }, 300000)) << "no backup with the typed line came";
  ASSERT_NE(at, std::string::npos) << "the typed line is not in the backup";
  EXPECT_EQ(valueAt<uint16_t>(bytes, at + 2 * 39), 0) << "a 40th character was taken";
  EXPECT_EQ(valueAt<int16_t>(bytes, 0xb0), 1) << "free text count";
  const size_t record = at - 64;
  EXPECT_EQ(valueAt<int32_t>(bytes, record + 4), -1);
  EXPECT_EQ(valueAt<int16_t>(bytes, record + 8), 0);
  EXPECT_EQ(valueAt<int16_t>(bytes, record + 10), 1) << "centred";
  EXPECT_EQ(valueAt<int16_t>(bytes, record + 12), 0) << "dynamic";
  EXPECT_EQ(valueAt<double>(bytes, record + 32), 100.0);
  EXPECT_EQ(valueAt<int32_t>(bytes, record + 476), -1);
  const int16_t second = valueAt<int16_t>(bytes, record + 480);
  EXPECT_TRUE(second == 25 || second == 30) << second;
  EXPECT_EQ(valueAt<int16_t>(bytes, record + 486), second);

  program.kill(9);
  EXPECT_NE(program.waitForExit(exitTimeoutMs), -1) << "the program did not end";
}

}  // namespace
