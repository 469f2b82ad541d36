// The 3D windows' connection and OpenGL driver made ready on a thread while the program starts.
#include <gtest/gtest.h>

#include <link.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gl_display_preparation.h"
#include "platform/gl_window.h"

namespace {

// Whether a Mesa OpenGL driver ("*_dri.so") is loaded into the process.
bool glDriverLoaded() {
  bool found = false;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.size() > 7 && name.compare(name.size() - 7, 7, "_dri.so") == 0) *static_cast<bool*>(data) = true;
        return 0;
      },
      &found);
  return found;
}

// Runs `body` in a child process; its exit code, or -1 when it ended by a signal.
template <typename Body>
int inChild(Body body) {
  const pid_t child = fork();
  if (child == 0) std::exit(body());
  int status = 0;
  if (child == -1 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GlDisplayPreparation, TheDriverIsLoadedBeforeTheFirstWindowAndTheWindowIsMadeOnTheConnection) {
  // Each case in a fresh process: the driver must not be there before the preparation.
  EXPECT_EQ(inChild([] {
              if (glDriverLoaded()) return 10;
              platform::startPreparingGlDisplay();
              platform::finishPreparingGlDisplay();
              if (!glDriverLoaded()) return 11;
              // The window, made on this thread with the prepared connection and its visual.
              const platform::NativeWindow w = platform::createGlChildWindow(0, 0, 0, 64, 48, true);
              if (!w) return 12;
              int width = 0, height = 0;
              if (!platform::glWindowClientSize(w, width, height) || width != 64 || height != 48) return 13;
              platform::destroyGlWindow(w);
              return 0;
            }),
            0);
}

TEST(GlDisplayPreparation, AWindowMadeWhileTheThreadWorksWaitsForIt) {
  // No finish first: the window's own use of the connection waits for the thread.
  EXPECT_EQ(inChild([] {
              platform::startPreparingGlDisplay();
              const platform::NativeWindow w = platform::createGlChildWindow(0, 0, 0, 32, 32, false);
              if (!w) return 12;
              int width = 0, height = 0;
              if (!platform::glWindowClientSize(w, width, height) || width != 32 || height != 32) return 13;
              platform::destroyGlWindow(w);
              return 0;
            }),
            0);
}

TEST(GlDisplayPreparation, AProgramEndingWhileTheThreadWorksEndsNormally) {
  EXPECT_EQ(inChild([] {
              platform::startPreparingGlDisplay();
              std::exit(7);
              return 0;
            }),
            7);
}

TEST(GlDisplayPreparation, WithoutADisplayNothingIsPreparedAndNothingFails) {
  EXPECT_EQ(inChild([] {
              setenv("DISPLAY", ":987", 1);
              platform::startPreparingGlDisplay();
              platform::finishPreparingGlDisplay();
              return platform::createGlChildWindow(0, 0, 0, 32, 32, false) == 0 && !glDriverLoaded() ? 0 : 1;
            }),
            0);
}

}  // namespace
