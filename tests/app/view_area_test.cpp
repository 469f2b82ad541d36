// The main window's area and input state as the commands read them: the sizes dialogs are
// centred in (with the size before a window exists), the held keys, and that every command of
// the program reads them through the one definition, so no copy can drift from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/view_area.h"
#include "globe/earth.h"
#include "gui/gui_window.h"

namespace {

TEST(ViewArea, TheAreaAndHeldKeysFollowTheMainWindowWithTheirValuesBeforeItExists) {
  struct Case {
    const char* what;
    bool window;
    int32_t width, height;
    uint32_t bits;
    int32_t expectedWidth, expectedHeight;
    uint32_t expectedBits;
  };
  const Case cases[] = {
      {"no window yet", false, 0, 0, 0, 1024, 720, 0},
      {"a window of the smallest layout", true, 1024, 720, 0, 1024, 720, 0},
      {"a larger window with Shift and Ctrl held", true, 1600, 1000, InputShift | InputCtrl,
       1600, 1000, InputShift | InputCtrl},
      {"a window with the left button down", true, 1280, 800, InputLeftButton, 1280, 800,
       InputLeftButton},
  };
  GuiWindow* const saved = mainWindow;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiWindow window;
    window.clientWidth = c.width;
    window.clientHeight = c.height;
    window.inputBits = c.bits;
    mainWindow = c.window ? &window : nullptr;
    EXPECT_EQ(areaWidth(), c.expectedWidth);
    EXPECT_EQ(areaHeight(), c.expectedHeight);
    EXPECT_EQ(modifierBits(), c.expectedBits);
  }
  mainWindow = saved;
  // Without a globe scene there is no view to interact with.
  ASSERT_EQ(globeScene, nullptr);
  EXPECT_EQ(interaction(), nullptr);
}

TEST(ViewArea, NoOtherFileOfTheProgramDefinesItsOwnCopy) {
  const std::regex definition(
      R"(^\s*(int32_t|uint32_t|TLV::ViewInteraction\s*\*)\s*(\w*[aA]rea(Width|Height)|interaction|modifierBits)\s*\(\s*\)\s*\{)");
  std::vector<std::string> copies;
  const std::filesystem::path root = std::filesystem::path(TLV_SOURCE_DIR) / "app";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".cpp" || entry.path().filename() == "view_area.cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line))
      if (std::regex_search(line, definition))
        copies.push_back(entry.path().lexically_relative(TLV_SOURCE_DIR).string() + ": " + line);
  }
  EXPECT_TRUE(copies.empty()) << ::testing::PrintToString(copies);
}

}  // namespace
