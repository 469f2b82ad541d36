// The promotion slideshow: list parsing and its bounds, addresses and links, and (under Xvfb,
// against a local "python3 -m http.server" on 127.0.0.1) the slides in the start screen,
// the fallback to entry 0, a refused list, and a server that never answers.
#include <gtest/gtest.h>

#include <FreeImage.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dialogs/dialogs.h"
#include "dialogs/promotion.h"
#include "gui/gui_window.h"
#include "gui/text_tables.h"
#include "model/preferences.h"
#include "platform/curl_library.h"
#include "platform/settings.h"
#include "platform/x11_window.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/gui/dialog_hooks.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PromoList, ReadsTenEntriesAtMostAndNeverLeavesTheData) {
  std::string good = "Promo_List\r\nVersion = 1\r\n2\r\n";
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 5; ++j) good += "http://e" + std::to_string(k) + "/" + std::to_string(j) + "\r\n";
  PromoList list;
  std::vector<uint8_t> data = bytesOf(good);
  ASSERT_TRUE(parsePromoList(data.data(), data.size(), list));
  EXPECT_EQ(list.count, 2);
  EXPECT_STREQ(list.lines[1][2], "http://e1/2");

  struct Case {
    std::string text;
    bool loads;
    int count;
  };
  const std::string header = "Promo_List\r\nVersion = 1\r\n";
  // 15 entries of five lines need 75 lines. They are all supplied, so the limit of ten is what
  // cuts the count here, not a shortage of data.
  std::string fifteen = header + "15\r\n";
  for (int i = 0; i < 75; ++i) fifteen += "x\r\n";
  // One list object serves all cases, so the expected 0 also demands that the count is reset, even
  // on a refusal. The first case follows a list of 2 entries, "-4" follows one of 10, and the
  // empty text follows one of 1. The version line is compared exactly: a second space before the 1
  // is enough to refuse the list.
  const Case cases[] = {
      {"Promo_List\r\nVersion = 2\r\n0\r\n", false, 0},
      {"Promo_List\r\nVersion =  1\r\n0\r\n", false, 0},
      {"promo_list\r\nVersion = 1\r\n0\r\n", false, 0},
      {header + "0\r\n", true, 0},
      {header + "3\r\nonly\r\ntwo\r\n", false, 0},   // ends before its declared lines
      {fifteen, true, 10},                           // more than ten entries: ten
      {header + "-4\r\n", true, 0},
      {header + "1\r\na\r\nb\r\nc\r\nd\r\ne", true, 1},   // no CR LF at the end
      {"", false, 0},
  };
  for (const Case& c : cases) {
    data = bytesOf(c.text);
    EXPECT_EQ(parsePromoList(data.data(), data.size(), list), c.loads) << c.text;
    EXPECT_EQ(list.count, c.count) << c.text;
  }
  // A line of 600 characters is cut to 511 and the next line still starts where it should.
  std::string longLine = header + "1\r\n" + std::string(600, 'L') + "\r\nb\r\nc\r\nd\r\ne\r\n";
  data = bytesOf(longLine);
  ASSERT_TRUE(parsePromoList(data.data(), data.size(), list));
  EXPECT_EQ(std::strlen(list.lines[0][0]), 511u);
  EXPECT_STREQ(list.lines[0][1], "b");
}

TEST(PromoList, AddressesLanguagesAndLinks) {
  EXPECT_EQ(promoListAddress(""), "");
  EXPECT_EQ(promoListAddress("  "), "");
  EXPECT_EQ(promoListAddress("127.0.0.1:8000"), "http://127.0.0.1:8000//promo//tlv15//promo_list.txt");
  EXPECT_EQ(promoListAddress("https://promo.example.org/"),
            "https://promo.example.org//promo//tlv15//promo_list.txt");
  EXPECT_EQ(promoListAddress("host/../etc"), "");
  EXPECT_EQ(promoListAddress("a b"), "");
  // The first argument decides when it is a known language; 0 hands the choice to the second. An
  // unknown 9 gives column 1, although 0x0C leads to column 3 when the first argument is 0. Column
  // 0 of an entry is its link, so the pictures start at 1.
  EXPECT_EQ(promoLanguageColumn(2, 0x07), 2);
  EXPECT_EQ(promoLanguageColumn(0, 0x0C), 3);
  EXPECT_EQ(promoLanguageColumn(0, 0x0A), 2);
  EXPECT_EQ(promoLanguageColumn(9, 0x0C), 1);
  // The scheme may be in either case, but something must follow it. A space or line feed anywhere,
  // or a character before the scheme, rules the link out.
  for (const char* link : {"http://example.org/a", "https://example.org/?q=1", "HTTPS://X.ORG"})
    EXPECT_TRUE(isOpenableWebLink(link)) << link;
  for (const char* link : {"file:///etc/passwd", "-http://x", "http://a b", "javascript:alert(1)",
                           "http://", "ftp://x", "http://x\n--help", ""})
    EXPECT_FALSE(isOpenableWebLink(link)) << link;
}

TEST(PromoList, LocalFilesOnlyForTheListAddress) {
  const std::string path = fs::temp_directory_path() / ("tlv-promo-local-" + std::to_string(::getpid()));
  std::ofstream(path) << "secret";
  // The two calls differ in the last argument alone, so it is what permits the local file. Kind 1
  // marks a stream that reads one.
  UrlStream* s = urlOpen(path.c_str(), "rb", new UrlStream(), false);
  EXPECT_EQ(s, nullptr);   // an address from a list never reads a local file
  s = urlOpen(path.c_str(), "rb", new UrlStream(), true);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, 1);
  urlClose(s);
  fs::remove(path);
}

// ---- against a local server ----

int freePort() {
  // The port in the zeroed address is 0, which asks the kernel to pick a free one; getsockname
  // then tells which. The socket is closed before returning so that another process can bind the
  // same number.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  close(fd);
  return ntohs(a.sin_port);
}

// Writes a 640 x 480 picture in one colour, so that a single pixel identifies it and the row order
// does not matter. The FI_RGBA offsets are needed because FreeImage's byte order depends on the
// platform.
void writeJpeg(const fs::path& file, uint8_t r, uint8_t g, uint8_t b) {
  FIBITMAP* bitmap = FreeImage_Allocate(640, 480, 24);
  for (int y = 0; y < 480; ++y) {
    BYTE* line = FreeImage_GetScanLine(bitmap, y);
    for (int x = 0; x < 640; ++x) {
      line[x * 3 + FI_RGBA_RED] = r;
      line[x * 3 + FI_RGBA_GREEN] = g;
      line[x * 3 + FI_RGBA_BLUE] = b;
    }
  }
  FreeImage_Save(FIF_JPEG, bitmap, file.c_str(), JPEG_QUALITYGOOD);
  FreeImage_Unload(bitmap);
}

// Runs a python web server on a loopback port over a temporary folder and points the settings file
// at it. A test writes the list, sets preferences.promoIndex, launches the start screen, watches
// shownPromoIndex and the window's pixels, then quits and waits for the end.
class PromotionServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::windowSystemAvailable()) GTEST_SKIP() << "no display";
    loadDialogSkinAndFonts();
    root = fs::temp_directory_path() / ("tlv-promo-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The requested path has doubled slashes; http.server ignores the empty parts, so it ends up
    // in promo/tlv15.
    fs::create_directories(root / "promo" / "tlv15");
    port = freePort();
    log = root / "server.log";
    pid = fork();
    if (pid == 0) {
      // http.server reports its requests on stderr. The redirection survives exec, and serverLog()
      // reads this file.
      FILE* out = std::freopen(log.c_str(), "w", stderr);
      (void)out;
      execlp("python3", "python3", "-m", "http.server", std::to_string(port).c_str(), "--bind",
             "127.0.0.1", "--directory", root.c_str(), static_cast<char*>(nullptr));
      // Reached only if python3 cannot be started. _exit leaves without running the exit handlers
      // and buffer flushes inherited from the test program.
      _exit(127);
    }
    // Wait until the server answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!serverUp() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(serverUp()) << "the test server did not answer within 60 s";
    conf = root / "trelvana.conf";
    // conf must be set before this call, because useHost writes to that path.
    useHost("127.0.0.1:" + std::to_string(port));
    // Language 2 selects the "eng" pictures, the ones writeList creates.
    activeLanguage = 2;
    // Cleared before the hook is set: a window pointer left by the previous test would end the
    // waits at once.
    shown = nullptr;
    dialogHooks().onWindow(DialogKind::StartScreen, [](GuiWindow* w) { shown = w; });
  }
  void TearDown() override {
    dialogHooks().onWindow(DialogKind::StartScreen, nullptr);
    platform::setSettingsFile("");
    // pid is still -1 when SetUp skipped or fork failed, and kill(-1) would signal every process
    // the user may signal.
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Waiting reaps the child and ensures that the server is gone before its folder is removed.
      waitpid(pid, nullptr, 0);
    }
    fs::remove_all(root);
  }
  bool serverUp() {
    // A successful connection is proof enough that the server listens; no request is sent.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
  }
  void useHost(const std::string& host) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // settings are pointed at it.
    std::ofstream(conf) << "[SOFTWARE\\Qorvane\\Trelvana\\Promotion]\nPromoHost=" << host << "\n";
    platform::setSettingsFile(conf.string());
  }
  // A list of three entries; entry k's English picture is pictures/k_eng.jpg.
  void writeList(const std::string& version = "Version = 1") {
    std::ostringstream list;
    // The version line is a parameter so that a test can produce a list that is refused. Each
    // entry is its link, then the pictures in the order ger, eng, fra, ita; just the eng files are
    // written below.
    list << "Promo_List\r\n" << version << "\r\n3\r\n";
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/pictures/";
    for (int k = 0; k < 3; ++k) {
      list << "https://example.org/offer" << k << "\r\n";
      for (const char* lang : {"ger", "eng", "fra", "ita"})
        list << base << k << "_" << lang << ".jpg\r\n";
    }
    std::ofstream(root / "promo" / "tlv15" / "promo_list.txt", std::ios::binary) << list.str();
    fs::create_directories(root / "pictures");
    // Each entry has one strong channel: 0 is red, 1 green, 2 blue. A test can therefore tell the
    // slides apart by a channel above 150, which leaves room for JPEG losses from 200.
    const uint8_t colours[3][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
    for (int k = 0; k < 3; ++k)
      writeJpeg(root / "pictures" / (std::to_string(k) + "_eng.jpg"), colours[k][0], colours[k][1],
                colours[k][2]);
  }
  std::string serverLog() {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The picture's top left corner is at (18, 45) in the window, so its centre is column 18 + 320 =
  // 338, row 45 + 240 = 285. The mask drops the top byte. Without a window the result is 0, which
  // reads as black and keeps a wait going.
  uint32_t pictureCentre() {
    GuiWindow* w = shown.load();
    return w ? (w->pixels[size_t(45 + 240) * w->stride + 18 + 320] & 0xFFFFFF) : 0;
  }
  // The condition is tested before the clock, so one that already holds returns without a pause,
  // and one that comes true during the last sleep still counts.
  template <typename F>
  bool waitFor(F condition, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Needs a window in shown. The click at (655, 16) ends the start screen, seen by startChoice
  // leaving 0; callers then use waitForStartScreenEnd for the rest of the shutdown. It returns
  // void because ASSERT_NE requires that.
  void quitStartScreen() {
    GuiWindow* w = shown.load();
    ASSERT_NE(w, nullptr);
    const std::string id = std::to_string(platform::nativeWindowId(w->nativeWindow));
    startCommands({clickAt(id, 655, 16)});
    EXPECT_TRUE(waitFor([] { return startChoice.load() != 0; }, 5000));
    finishCommands();
  }
  fs::path root, log, conf;
  int port = 0;
  pid_t pid = -1;
  // Static because the hook's lambda captures nothing, and atomic because the window is set while
  // the test is polling for it.
  static std::atomic<GuiWindow*> shown;
};
std::atomic<GuiWindow*> PromotionServer::shown{nullptr};

TEST_F(PromotionServer, SlidesStartWithTheSavedEntryInTheUserLanguage) {
  writeList();
  preferences.promoIndex = 1;
  // Taken before the launch, so the measured time covers the whole wait for the slide. The bound
  // of 1.5 leaves half a second of slack.
  const auto started = Clock::now();
  launchStartScreen();
  ASSERT_TRUE(waitFor([] { return shownPromoIndex.load() == 1; }, 8000));
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_GT(seconds, 1.5);   // the first slide is due two seconds after the start
  // The shift by 8 takes the green channel, the strong one of entry 1.
  EXPECT_TRUE(waitFor([this] { return (pictureCentre() >> 8 & 0xFF) > 150; }, 2000));
  saveWindow(shown.load(), "start_screen_promotion.png");
  // The saved index is already that of the next slide: 1 is showing, so 2 is stored.
  EXPECT_EQ(preferences.promoIndex, 2);
  quitStartScreen();
  EXPECT_TRUE(waitForStartScreenEnd(3000));
  const std::string requests = serverLog();
  EXPECT_NE(requests.find("GET //promo//tlv15//promo_list.txt"), std::string::npos) << requests;
  EXPECT_NE(requests.find("GET /pictures/1_eng.jpg"), std::string::npos) << requests;
  // Pictures in the other languages must not be requested.
  EXPECT_EQ(requests.find("1_ger.jpg"), std::string::npos);
}

std::vector<std::string> openedLinks;
// Stands in for openWebLink through openSlideLink, so a click is noted instead of opening a
// browser.
bool recordLink(const std::string& link) {
  openedLinks.push_back(link);
  return true;
}

// Clicks three times at the same spot: before a slide, on entry 0 and on entry 1. Exactly one link
// may be recorded, that of entry 0.
TEST_F(PromotionServer, ClickOnASlideOpensOnlyItsWebLink) {
  writeList();
  // Entry 1's link is not a web address: a click on its slide opens nothing.
  std::string list;
  {
    std::ifstream in(root / "promo" / "tlv15" / "promo_list.txt", std::ios::binary);
    list.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string second = "https://example.org/offer1";
  // The link is exchanged within its line, so the five lines per entry still match up.
  list.replace(list.find(second), second.size(), "file:///etc/passwd");
  std::ofstream(root / "promo" / "tlv15" / "promo_list.txt", std::ios::binary | std::ios::trunc) << list;
  preferences.promoIndex = 0;
  openedLinks.clear();
  openSlideLink = recordLink;
  launchStartScreen();
  ASSERT_TRUE(waitFor([] { return shown.load() != nullptr; }, 5000));
  const std::string id = std::to_string(platform::nativeWindowId(shown.load()->nativeWindow));
  startCommands({clickAt(id, 300, 200), "sync " + id});   // before any slide: nothing
  finishCommands();
  ASSERT_TRUE(waitFor([] { return shownPromoIndex.load() == 0; }, 8000));
  startCommands({clickAt(id, 300, 200), "sync " + id});
  finishCommands();
  ASSERT_TRUE(waitFor([] { return shownPromoIndex.load() == 1; }, 8000));
  startCommands({clickAt(id, 300, 200), "sync " + id});
  finishCommands();
  quitStartScreen();
  EXPECT_TRUE(waitForStartScreenEnd(3000));
  // openSlideLink is global; it goes back to the real function after the start screen has ended,
  // so later tests do not inherit the recorder.
  openSlideLink = openWebLink;
  EXPECT_EQ(openedLinks, std::vector<std::string>{"https://example.org/offer0"});
}

TEST_F(PromotionServer, ShortPictureFallsBackToTheFirstEntry) {
  writeList();
  // 1000 bytes of "x" replace the picture: the server delivers the file, but it is no usable JPEG.
  std::ofstream(root / "pictures" / "1_eng.jpg", std::ios::binary | std::ios::trunc)
      << std::string(1000, 'x');
  preferences.promoIndex = 1;
  launchStartScreen();
  ASSERT_TRUE(waitFor([] { return shownPromoIndex.load() == 0; }, 8000));
  EXPECT_EQ(preferences.promoIndex, 1);   // the next slide is entry 1
  // The shift by 16 takes the red channel, which shows that entry 0's picture was really drawn and
  // not just its index set.
  EXPECT_TRUE(waitFor([this] { return (pictureCentre() >> 16 & 0xFF) > 150; }, 2000));
  quitStartScreen();
  EXPECT_TRUE(waitForStartScreenEnd(3000));
}

TEST_F(PromotionServer, AnotherVersionGivesNoSlides) {
  writeList("Version = 2");
  preferences.promoIndex = 2;
  launchStartScreen();
  ASSERT_TRUE(waitFor([] { return shown.load() != nullptr; }, 5000));
  // No slide may come in the time the first one would have taken: the pause is that time.
  std::this_thread::sleep_for(std::chrono::milliseconds(2800));
  EXPECT_EQ(shownPromoIndex.load(), -1);
  // A refused list also sets the saved index back, here from 2 to 0.
  EXPECT_EQ(preferences.promoIndex, 0);
  quitStartScreen();
  EXPECT_TRUE(waitForStartScreenEnd(3000));
}

TEST_F(PromotionServer, SilentServerNeverHoldsUpTheEnd) {
  // A listening socket that never accepts or answers: the list request just waits.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // With listen alone the kernel completes the connection, so the client is not refused but sits
  // waiting for a reply.
  listen(fd, 4);
  socklen_t n = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  useHost("127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
  launchStartScreen();
  ASSERT_TRUE(waitFor([] { return shown.load() != nullptr; }, 5000));
  // The request has been waiting a while when the user quits.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  quitStartScreen();
  const auto closed = Clock::now();
  EXPECT_TRUE(waitForStartScreenEnd(3000));
  // The wait above allows 3 s, so a slow end is measured and reported here against the stricter
  // limit of 1 s.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - closed).count(), 1.0);
  EXPECT_EQ(shownPromoIndex.load(), -1);
  // Closed last: closing earlier would break the waiting connection and let the request end by
  // itself, hiding a shutdown that hangs on it.
  close(fd);
}

TEST(PromotionDefaults, WithoutLibcurlNothingIsFetchedAndLocalListsStillOpen) {
  const fs::path conf = fs::temp_directory_path() / ("tlv-promo-nocurl-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(conf) << "[SOFTWARE\\Qorvane\\Trelvana\\Promotion]\nPromoHost=127.0.0.1:9\n";
  platform::setSettingsFile(conf.string());
  // A destructor restores the library name even when ASSERT_NE leaves the test early.
  struct Restore {
    ~Restore() { platform::setCurlLibraryNameForTests(""); }
  } restore;
  // libcurl not installed, and a library under its name that lacks its functions.
  for (const char* wrong : {"libtlv_no_such_curl.so.4", "libz.so.1"}) {
    SCOPED_TRACE(wrong);
    platform::setCurlLibraryNameForTests(wrong);
    preferences.promoIndex = 3;
    const auto start = Clock::now();
    runPromotion();   // returns at once, as when libcurl cannot be set up
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
    EXPECT_EQ(shownPromoIndex.load(), -1);
    // The saved index stays at 3, unlike with an empty host or a refused list, where it becomes 0.
    EXPECT_EQ(preferences.promoIndex, 3);
    // Local files are permitted in this call, yet a web address still fails without libcurl. The
    // next call shows that a file path opens all the same.
    EXPECT_EQ(urlOpen("http://127.0.0.1:9/promo/tlv15/promo_list.txt", "rb", new UrlStream(), true), nullptr);
    UrlStream* local = urlOpen(conf.c_str(), "rb", new UrlStream(), true);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->kind, 1);
    EXPECT_EQ(urlClose(local), 0);
  }
  platform::setSettingsFile("");
  fs::remove(conf);
}

// An empty host ends the promotion before any request and sets the saved index from 3 to 0. The
// limit of half a second also shows that the two seconds before a first slide are not waited for.
TEST(PromotionDefaults, NoServerSetFetchesNothing) {
  const fs::path conf = fs::temp_directory_path() / ("tlv-promo-empty-" + std::to_string(::getpid()) + ".conf");
  std::ofstream(conf) << "[SOFTWARE\\Qorvane\\Trelvana\\Promotion]\nPromoHost=\n";
  platform::setSettingsFile(conf.string());
  EXPECT_EQ(promoHostSetting(), "");
  preferences.promoIndex = 3;
  const auto start = Clock::now();
  runPromotion();   // returns at once: nothing to fetch
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5);
  EXPECT_EQ(preferences.promoIndex, 0);
  platform::setSettingsFile("");
  fs::remove(conf);
}

}  // namespace
