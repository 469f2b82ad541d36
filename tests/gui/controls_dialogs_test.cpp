// The toolkit's own dialogs on a real window under Xvfb: the file dialogs (listing, filters,
// names with spaces and umlauts, folders, cancel, save with overwrite question, unreadable
// folders), the error box and its stderr fallback, and the combo's selection list dialog.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/control_access.h"
#include "gui/control_text_observer.h"
#include "gui/error_box.h"
#include "gui/event_fetch.h"
#include "gui/file_dialog.h"
#include "gui/program_texts.h"
#include "gui/gui_font.h"
#include "gui/selection_list_dialog.h"
#include "gui/skin_atlas.h"
#include "gui/skin_sheet.h"
#include "gui/text_tables.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/x11_window.h"
#include "tests/gui/dialog_hooks.h"
#include "tests/gui/image_output.h"
#include "tests/gui/ui_driver.h"

namespace fs = std::filesystem;

namespace {

// The commands the dialog hooks start once the dialog shows; "ID" becomes its window id.
std::vector<std::string> pendingCommands;
std::unique_ptr<UiDriver> driver;
std::u16string messageSeen;

void startDriver(GuiWindow* dialog) {
  saveBgrxPng(guiOutputFolder() + "/file_dialog.png", dialog->pixels, dialog->clientWidth,
              dialog->clientHeight, dialog->stride);
  std::string id = std::to_string(platform::nativeWindowId(dialog->nativeWindow));
  std::vector<std::string> commands;
  for (std::string c : pendingCommands) {
    for (size_t at = c.find("ID"); at != std::string::npos; at = c.find("ID"))
      c.replace(at, 2, id);
    commands.push_back(c);
  }
  driver = std::make_unique<UiDriver>(commands, 60);
}

const char16_t projectFilter[] = u"Project\0*.prj\0All files\0*.*\0";

class FileDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadSkinSheetAndFonts(); }
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    folder = fs::temp_directory_path() / ("tlv-file-dialog-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub dir");
    for (const char* name : {"a.prj", "b.prj", "notes.txt", "Über Straße.prj", "with space.prj",
                             "sub dir/inner.prj", ".hidden.prj"})
      std::ofstream(folder / fs::u8path(name)) << "data of " << name;
    dialogHooks().onWindow(DialogKind::FileDialog, startDriver);
    lastDialogFolder.clear();
  }
  void TearDown() override {
    dialogHooks().onWindow(DialogKind::FileDialog, nullptr);
    driver.reset();
    fs::remove_all(folder);
  }
  // Runs a dialog with the commands; returns its result and leaves the path in `path`.
  int run(const std::string& startPath, int mode, const std::vector<std::string>& commands,
          int32_t* filterIndex = nullptr) {
    pendingCommands = commands;
    pendingCommands.push_back("sync ID");
    platform::u16ToArray(path, fileDialogPathSize, platform::utf8ToUtf16(startPath));
    Watchdog watchdog(8000);
    int result = fileDialog(nullptr, path, projectFilter, mode, filterIndex);
    if (driver) driver->join();
    EXPECT_FALSE(watchdog.fired()) << "the dialog had to be stopped";
    return result;
  }
  std::string pathText() const { return platform::utf16ToUtf8(path); }
  std::string under(const std::string& name) const { return (folder / fs::u8path(name)).string(); }
  // Row centres of the file list, and the dialog's fields and buttons (below its title band).
  static std::string row(int r) {
    return "mousemove --window ID 100 " + std::to_string(fileDialogTitleHeight + 46 + r * 20 + 10);
  }
  static std::string at(int x, int y) {
    return "mousemove --window ID " + std::to_string(x) + " " +
           std::to_string(fileDialogTitleHeight + y);
  }
  fs::path folder;
  char16_t path[fileDialogPathSize] = {};
};

TEST_F(FileDialogs, OpenListsTheFolderSortedAndFilteredAndReturnsTheChosenFile) {
  // Folders first, then the *.prj files by folded name: sub dir, a, b, Über Straße, with space.
  int result = run(under("old.prj"), FileDialogOpen,
                   {"mousemove --window ID 300 200", "key Down Down Down Down Down", "key Return"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("with space.prj"));
}

TEST_F(FileDialogs, DoubleClickOnANameWithUmlautsChoosesIt) {
  int result = run(under("x.prj"), FileDialogOpen, {row(3), "click --repeat 2 --delay 100 1"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("Über Straße.prj"));
}

TEST_F(FileDialogs, FoldersAreEnteredByDoubleClick) {
  int result = run(under("x.prj"), FileDialogOpen,
                   {row(0), "click --repeat 2 --delay 100 1", "sync ID", row(0),
                    "click --repeat 2 --delay 100 1"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("sub dir/inner.prj"));
  EXPECT_EQ(lastDialogFolder, under("sub dir"));
}

TEST_F(FileDialogs, CancelKeepsTheFolderInTheBuffer) {
  int result = run(under("old.prj"), FileDialogOpen, {"mousemove --window ID 300 200", "key Escape"});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(pathText(), folder.string() + "/");
}

TEST_F(FileDialogs, ThePathFieldTakesTheDialogToAnotherFolder) {
  int result = run(under("x.prj"), FileDialogOpen,
                   {at(500, 25), "click 1", "key End",
                    "type --delay 20 '/sub dir'", "key Return", "sync ID",
                    "mousemove --window ID 300 200", "key Down Return"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("sub dir/inner.prj"));
}

TEST_F(FileDialogs, SaveReportsTheFilterInUseAndAsksBeforeReplacing) {
  int32_t filterIndex = 1;
  int result = run(under("x.prj"), FileDialogSave,
                   {at(600, 398), "click 1", "sync ID",
                    at(200, 398), "click 1", "type --delay 20 a.prj", "key Return",
                    "sync ID", at(560, 454), "click 1"},
                   &filterIndex);
  // The first Enter only asked; the Save button confirmed.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("a.prj"));
  EXPECT_EQ(filterIndex, 2);
}

TEST_F(FileDialogs, SaveTakesANewNameWithSpaces) {
  int result = run(under("x.prj"), FileDialogSave,
                   {"mousemove --window ID 300 200", "type --delay 20 'new file.prj'", "key Return"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(pathText(), under("new file.prj"));
}

// Notes the message the dialog shows when it opens, then drives it.
void rememberMessage(GuiWindow* dialog) {
  messageSeen = fileDialogMessage();
  startDriver(dialog);
}

TEST_F(FileDialogs, AFolderThatCannotBeReadShowsAMessage) {
  // Start in a folder that does not exist: the dialog opens in the nearest one above and says so.
  dialogHooks().onWindow(DialogKind::FileDialog, rememberMessage);
  messageSeen.clear();
  int result = run(under("gone/deeper/x.prj"), FileDialogOpen,
                   {"mousemove --window ID 300 200", "key Escape"});
  EXPECT_EQ(result, 0);
  EXPECT_NE(platform::utf16ToUtf8(messageSeen).find("cannot be read"), std::string::npos);
  EXPECT_EQ(lastDialogFolder, folder.string());
}

// The dialog speaks the language in use: the same folder that cannot be read is named in it.
TEST_F(FileDialogs, ItsMessagesAreInTheLanguageInUse) {
  struct Case {
    UiLanguage language;
    const char* message;
  };
  const Case cases[] = {{UiLanguage::German, "Der Ordner kann nicht gelesen werden"},
                        {UiLanguage::French, "Impossible de lire le dossier"},
                        {UiLanguage::Italian, "Impossibile leggere la cartella"},
                        {UiLanguage::English, "The folder cannot be read"}};
  const int32_t saved = activeLanguage;
  for (const Case& c : cases) {
    activeLanguage = int32_t(c.language);
    dialogHooks().onWindow(DialogKind::FileDialog, rememberMessage);
    messageSeen.clear();
    EXPECT_EQ(run(under("gone/x.prj"), FileDialogOpen, {"mousemove --window ID 300 200", "key Escape"}),
              0);
    EXPECT_NE(platform::utf16ToUtf8(messageSeen).find(c.message), std::string::npos)
        << platform::utf16ToUtf8(messageSeen);
  }
  activeLanguage = saved;
}

// The lines drawn in the dialog's window from x 12 below its name row: its message.
struct DrawnLine {
  std::u16string text;
  int32_t width, top;
};
std::vector<DrawnLine> messageDraws;
void noteMessageLine(const GuiWindow* window, const char16_t* text, int32_t left, int32_t width,
                     int32_t top, int32_t) {
  if (window != mainWindow && left == 12 && top >= fileDialogTitleHeight + 424)
    messageDraws.push_back({text, width, top});
}

// Asked to save over a file, the dialog says so in the language in use; a long message takes a
// second line left of the buttons, and the lines drawn last give the whole message.
TEST_F(FileDialogs, TheReplaceQuestionIsShownWholeInEveryLanguage) {
  const std::string name = "Tour of Europe by train and ferry.prj";
  std::ofstream(folder / name) << "data";
  const int32_t saved = activeLanguage;
  for (int32_t language : {1, 2, 3, 4}) {
    activeLanguage = language;
    messageDraws.clear();
    controlTextObserver.textDrawn = noteMessageLine;
    const int result = run(under("x.prj"), FileDialogSave,
                           {at(200, 398), "click 1", "type --delay 20 '" + name + "'", "key Return",
                            "sync ID", at(664, 454), "click 1"});
    controlTextObserver.textDrawn = nullptr;
    EXPECT_EQ(result, 0);
    // The last drawing of the message: from its first line on, one line per row.
    std::map<int32_t, std::u16string> lines;
    for (size_t i = 0; i < messageDraws.size(); ++i) {
      if (i > 0 && messageDraws[i].top <= messageDraws[i - 1].top) lines.clear();
      lines[messageDraws[i].top] = messageDraws[i].text;
      EXPECT_LE(messageDraws[i].width, 456) << platform::utf16ToUtf8(messageDraws[i].text);
    }
    std::u16string shown;
    for (const auto& [top, text] : lines) shown += (shown.empty() ? u"" : u" ") + text;
    EXPECT_EQ(platform::utf16ToUtf8(shown),
              platform::utf16ToUtf8(platform::utf8ToUtf16(name) +
                                    std::u16string(programTextOfLanguage(
                                        ProgramText::FileExistsReplace, language))))
        << "language " << language;
  }
  activeLanguage = saved;
}

TEST_F(FileDialogs, OpenRefusesANameThatDoesNotExist) {
  int result = run(under("x.prj"), FileDialogOpen,
                   {at(200, 398), "click 1", "type --delay 20 missing.prj",
                    "key Return", "sync ID", "key Escape"});
  EXPECT_EQ(result, 0);
}

TEST(FileDialogParts, FiltersPatternsAndFormats) {
  auto filters = parseFileFilter(u"Images\0*.bmp;*.jpg; *.png\0Video\0*.avi\0\0");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].patterns.size(), 3u);
  EXPECT_EQ(filters[0].patterns[2], u"*.png");
  EXPECT_EQ(filters[1].description, u"Video");
  EXPECT_TRUE(matchesFilePattern(u"Photo.JPG", u"*.jpg"));
  EXPECT_TRUE(matchesFilePattern(u"no extension", u"*.*"));
  EXPECT_FALSE(matchesFilePattern(u"a.jpeg", u"*.jpg"));
  EXPECT_TRUE(matchesFilePattern(u"track-01.gpx", u"track-??.gpx"));
  EXPECT_EQ(folderPartOf(u"C:\\Data\\old.prj"), u"C:\\Data\\");
  EXPECT_EQ(folderPartOf(u"old.prj"), u"");
  EXPECT_EQ(formatFileSize(12), u"12 bytes");
  EXPECT_EQ(formatFileSize(12 * 1024), u"12 KB");
  EXPECT_EQ(formatFileSize(3 * 1024 * 1024 + 400 * 1024), u"3.4 MB");
}

// Sizes speak the language in use: its units and its decimal mark.
TEST(FileDialogParts, SizesAreInTheLanguageInUse) {
  struct Case {
    int32_t language;
    const char16_t *bytes, *kilobytes, *megabytes;
  };
  const Case cases[] = {{1, u"3 Bytes", u"12 KB", u"2,9 MB"},
                        {2, u"3 bytes", u"12 KB", u"2.9 MB"},
                        {3, u"3 octets", u"12 Ko", u"2,9 Mo"},
                        {4, u"3 byte", u"12 KB", u"2,9 MB"}};
  const int32_t saved = activeLanguage;
  for (const Case& c : cases) {
    activeLanguage = c.language;
    EXPECT_EQ(platform::utf16ToUtf8(formatFileSize(3)), platform::utf16ToUtf8(c.bytes));
    EXPECT_EQ(platform::utf16ToUtf8(formatFileSize(12 * 1024)), platform::utf16ToUtf8(c.kilobytes));
    EXPECT_EQ(platform::utf16ToUtf8(formatFileSize(3000000)), platform::utf16ToUtf8(c.megabytes));
  }
  activeLanguage = saved;
}

TEST(FileDialogParts, ReadingAFolderThatIsNotThereFails) {
  std::vector<FolderEntry> entries{{u"stale", false, 0, 0}};
  EXPECT_FALSE(readFolder("/no/such/folder", {}, entries));
  EXPECT_TRUE(entries.empty());
}

TEST(FileDialogParts, ThousandsOfFilesAreListed) {
  fs::path folder = fs::temp_directory_path() / ("tlv-many-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (int i = 0; i < 3000; ++i) std::ofstream(folder / ("f" + std::to_string(i) + ".prj"));
  std::vector<FolderEntry> entries;
  EXPECT_TRUE(readFolder(folder.string(), {u"*.prj"}, entries));
  EXPECT_EQ(entries.size(), 3000u);
  fs::remove_all(folder);
}

// A folder and a file whose names hold a Latin-1 byte are listed under names that lead back to
// them: the listed folder can be read and the listed file opened.
TEST(FileDialogParts, NamesThatAreNotUtf8AreListedAndLeadBackToTheirFiles) {
  fs::path folder = fs::temp_directory_path() / ("tlv-latin-" + std::to_string(::getpid()));
  const std::string cafe = "caf\xE9";
  fs::create_directories(folder / cafe);
  std::ofstream(folder / cafe / "Tour \xE9t\xE9.prj") << "x";
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(readFolder(folder.string(), {}, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].folder);
  EXPECT_EQ(entries[0].name.size(), 4u) << "the byte was dropped";
  EXPECT_EQ(platform::shownText(entries[0].name), u"caf\u00E9");
  const std::string inside = folder.string() + "/" + platform::utf16ToUtf8(entries[0].name);
  ASSERT_TRUE(readFolder(inside, {u"*.prj"}, entries)) << "the listed folder cannot be read";
  ASSERT_EQ(entries.size(), 1u);
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(platform::readWholeFile(inside + "/" + platform::utf16ToUtf8(entries[0].name),
                                      bytes, 16));
  EXPECT_EQ(bytes, std::vector<unsigned char>{'x'});
  fs::remove_all(folder);
}

// ---- the error box ----

void pressReturn(GuiWindow* box) {
  saveBgrxPng(guiOutputFolder() + "/controls/error_box.png", box->pixels, box->clientWidth,
              box->clientHeight, box->stride);
  std::string id = std::to_string(platform::nativeWindowId(box->nativeWindow));
  driver = std::make_unique<UiDriver>(
      std::vector<std::string>{"mousemove --window " + id + " 20 20", "key Return"}, 60);
}

TEST(ErrorBox, ClosesOnEnter) {
  if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
  dialogHooks().onWindow(DialogKind::ErrorBox, pressReturn);
  Watchdog watchdog(5000);
  showErrorBox(nullptr, textOf(txt::ErrorCannotInitButtons), textOf(txt::FreeSomeMemoryAndTryAgain_4), textOf(txt::EmptyLine), textOf(txt::EmptyLine));
  if (driver) driver->join();
  driver.reset();
  dialogHooks().onWindow(DialogKind::ErrorBox, nullptr);
  EXPECT_FALSE(watchdog.fired());
}

TEST(ErrorBox, TextIsTheFourLinesCutToTheBuffer) {
  EXPECT_EQ(errorBoxText(u"a", u"b", nullptr, u""), u"a\nb\n\n");
  std::u16string longText(3000, u'x');
  EXPECT_EQ(errorBoxText(longText.c_str(), u"", u"", u"").size(), 2535u);
}

TEST(ErrorBoxDeathTest, WithoutADisplayTheTextGoesToStderr) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        showErrorBox(nullptr, u"Error, can't init buttons!", u"Free some memory", u"", u"");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "Request:\nError, can't init buttons!\nFree some memory");
}

// ---- the selection list dialog ----

class SelectionDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loadSkinSheetAndFonts(); }
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    test = std::make_unique<TestWindow>(640, 420);
    ASSERT_NE(test->window, nullptr);
    // 30 items of 100 x 20; item j has red j * 8 (normal) or j * 8 + 1 (pressed).
    normal.resize(size_t(100) * 20 * 30 * 3);
    pressed.resize(normal.size());
    for (int j = 0; j < 30; ++j)
      for (int p = 0; p < 100 * 20; ++p) {
        size_t i = (size_t(j) * 2000 + p) * 3;
        normal[i] = uint8_t(j * 8);
        pressed[i] = uint8_t(j * 8 + 1);
        normal[i + 1] = pressed[i + 1] = 77;
        normal[i + 2] = pressed[i + 2] = 33;
      }
    std::memset(&combo, 0, sizeof combo);
    combo.kind = Combo;
    combo.x = 270;
    combo.y = 200;
    combo.width = 100;
    combo.height = 20;
    combo.rows = 30;
    combo.columns = 1;
    combo.normalOn = normal.data();
    combo.pressedOn = pressed.data();
  }
  // The red value of row k of the list (the dialog for this combo lies at 236, 47).
  int rowRed(int k) {
    uint32_t pixel = test->window->pixels[size_t(96 + k * 20 + 10) * 640 + 254 + 50];
    if ((pixel & 0xFFFF) != (77u << 8 | 33u)) return -1;   // list fill, not an item
    return int(pixel >> 16 & 0xFF);
  }
  int run(int selected, const std::vector<std::string>& commands) {
    combo.selected = selected;
    std::vector<std::string> all = {"mousemove --window " + test->id() + " 10 10", "sync"};
    for (const std::string& c : commands)
      all.push_back(c.rfind("at ", 0) == 0 ? "mousemove --window " + test->id() + " " + c.substr(3) : c);
    UiDriver driverThread(all, 60);
    Watchdog watchdog(8000);
    int result = selectionDialog(combo, 640, 420);
    driverThread.join();
    EXPECT_FALSE(watchdog.fired());
    return result;
  }
  std::unique_ptr<TestWindow> test;
  std::vector<uint8_t> normal, pressed;
  Control combo;
};

TEST_F(SelectionDialog, DialogIsPlacedInsideTheArea) {
  int32_t x, y, w, h;
  selectionDialogRect(combo, 640, 420, x, y, w, h);
  EXPECT_EQ(x, 236);
  EXPECT_EQ(y, 47);
  EXPECT_EQ(h, 11 * 20 + 106);
  combo.x = 600;
  combo.y = 400;
  selectionDialogRect(combo, 640, 420, x, y, w, h);
  EXPECT_EQ(x + w, 640);
  EXPECT_EQ(y + h, 420);
}

TEST_F(SelectionDialog, OkWithoutMovingReturnsTheSelection) {
  EXPECT_EQ(run(0, {"at 240 345", "click 1"}), 0);
  // The rows are filled from the first item: row 0 item 0 pressed, rows 1-10 items 1-10.
  EXPECT_EQ(rowRed(0), 1);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(rowRed(k), k * 8) << k;
  saveBgrxPng(guiOutputFolder() + "/controls/selection_dialog.png", test->window->pixels, 640, 420, 640);
}

TEST_F(SelectionDialog, CancelReturnsMinusOne) {
  EXPECT_EQ(run(4, {"at 330 345", "click 1"}), -1);
}

TEST_F(SelectionDialog, AClickedRowChoosesItsItem) {
  // Item 3 chosen: the rows show items 0-10; row 10 holds item 10, row 0 item 0.
  EXPECT_EQ(run(3, {"at 300 306", "click 1", "sync", "at 240 345", "click 1"}), 10);
  EXPECT_EQ(run(2, {"at 300 106", "click 1", "sync", "at 240 345", "click 1"}), 0);
  // Item 15 chosen: rows 0-10 show items 10-20, the chosen one in the middle.
  EXPECT_EQ(run(15, {"at 300 106", "click 1", "sync", "at 240 345", "click 1"}), 10);
}

TEST_F(SelectionDialog, DownDoesNothingAtTheLastItem) {
  EXPECT_EQ(run(29, {"at 374 310", "click 1", "sync", "at 240 345", "click 1"}), 29);
  // The rows end with the last item: items 19-29, the last one pressed on row 10.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(rowRed(k), (19 + k) * 8) << k;
  EXPECT_EQ(rowRed(10), 29 * 8 + 1);
}

TEST_F(SelectionDialog, UpMovesOneItemBack) {
  EXPECT_EQ(run(10, {"at 374 100", "click 1", "sync", "at 240 345", "click 1"}), 9);
}

}  // namespace
