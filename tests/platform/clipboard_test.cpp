// The X11 clipboard under its own Xvfb server: text set by this program reads back whole,
// also while the clipboard's owner changes as fast as a user can press Ctrl+C.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/clipboard.h"
#include "platform/text.h"

namespace {

TEST(Clipboard, TextWithCharactersBeyondLatin1ReadsBackWhole) {
  const std::u16string text = u"Grüße aus Δelphi 東京 🚲";
  ASSERT_TRUE(platform::setClipboardText(text));
  std::u16string read;
  ASSERT_TRUE(platform::clipboardText(read));
  EXPECT_EQ(platform::utf16ToUtf8(read), platform::utf16ToUtf8(text));
  ASSERT_TRUE(platform::setClipboardText(u""));
  ASSERT_TRUE(platform::clipboardText(read));
  EXPECT_EQ(read, u"");
}

// "round N" plus a Greek capital delta: a paste that fell back to Latin-1 shows "?".
bool isWholeRound(const std::u16string& text) {
  const std::u16string prefix = u"round ";
  if (text.size() < prefix.size() + 2 || text.compare(0, prefix.size(), prefix) != 0) return false;
  if (text.back() != u'Δ') return false;
  for (size_t i = prefix.size(); i + 1 < text.size(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

TEST(Clipboard, ReadsWhileTheOwnerChangesQuicklyLoseNoCharacters) {
  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  ASSERT_TRUE(platform::setClipboardText(u"round 0Δ"));
  std::thread writer([&] {
    for (int n = 1; !stop.load(); ++n) {
      platform::setClipboardText(u"round " + platform::utf8ToUtf16(std::to_string(n)) + u"Δ");
      rounds = n;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  int wrong = 0, failed = 0;
  std::string firstWrong;
  for (int i = 0; i < 501; ++i) {
    std::u16string text;
    if (!platform::clipboardText(text)) {
      ++failed;
      continue;
    }
    if (!isWholeRound(text)) {
      if (!wrong++) firstWrong = platform::utf16ToUtf8(text);
    }
  }
  stop = true;
  writer.join();
  EXPECT_EQ(wrong, 0) << "first: " << firstWrong;
  EXPECT_EQ(failed, 0);
  EXPECT_GT(rounds.load(), 20);  // the owner did change under the reads
}

}  // namespace
