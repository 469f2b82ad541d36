/*
 * Checks the size desktopSize reports from a reachable X server and its failure without one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display.h"

using namespace platform;

TEST(Display, DesktopSizeComesFromTheXServer) {
  int w = 0, h = 0;
  ASSERT_TRUE(desktopSize(w, h));
  EXPECT_EQ(w, 1920);  // the test server's screen
  EXPECT_EQ(h, 1200);
}

TEST(Display, NoDisplayGivesAClearAnswer) {
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  setenv("DISPLAY", ":987", 1);
  // Starting at -1 shows that the failing call itself writes the zeros.
  int w = -1, h = -1;
  EXPECT_FALSE(desktopSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  setenv("DISPLAY", saved.c_str(), 1);
}
