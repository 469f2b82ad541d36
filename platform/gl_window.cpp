// X11 side of the 3D view: window creation with a GLX visual and the inherited-window
// graphics context of OpenSceneGraph.
#include "platform/gl_window.h"

#include "platform/gl_display_preparation.h"

#include <osgViewer/api/X11/GraphicsWindowX11>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace platform {

namespace {

std::mutex displayMutex;
Display* sharedDisplay = nullptr;

// The connection opened ahead on a thread of its own (startPreparingGlDisplay); started and
// joined under preparerMutex.
std::mutex preparerMutex;
std::thread preparer;

void waitForPreparedDisplay() {
  std::lock_guard<std::mutex> lock(preparerMutex);
  if (preparer.joinable() && preparer.get_id() != std::this_thread::get_id()) preparer.join();
}

Display* openedDisplay() {
  std::lock_guard<std::mutex> lock(displayMutex);
  // No XInitThreads here: it must precede every other Xlib call of the process, and each
  // connection (this one, the toolkit's, the context's own) is used by one thread at a time.
  if (!sharedDisplay) sharedDisplay = XOpenDisplay(nullptr);
  return sharedDisplay;
}

// One connection for creating and managing the 3D windows; the contexts open their own. A
// connection still being prepared on its thread is waited for: one thread at a time uses it.
Display* display() {
  waitForPreparedDisplay();
  return openedDisplay();
}

XVisualInfo* chooseVisual(Display* d) {
  int attribs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                   GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, 24, None};
  XVisualInfo* vi = glXChooseVisual(d, DefaultScreen(d), attribs);
  if (!vi) {
    int fallback[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
    vi = glXChooseVisual(d, DefaultScreen(d), fallback);
  }
  return vi;
}

}  // namespace

bool displayAvailable() { return display() != nullptr; }

void startPreparingGlDisplay() {
  std::lock_guard<std::mutex> lock(preparerMutex);
  {
    std::lock_guard<std::mutex> opened(displayMutex);
    if (sharedDisplay) return;
  }
  if (preparer.joinable()) return;
  // A program that ends while the thread still works waits for it: a thread left running at
  // exit ends the process with an abort.
  static bool joinAtExit = false;
  if (!joinAtExit) {
    joinAtExit = true;
    std::atexit(finishPreparingGlDisplay);
  }
  // Choosing the visual is what loads the OpenGL driver into the process and sets it up for
  // the screen: the first 3D window then finds it ready.
  preparer = std::thread([] {
    if (Display* d = openedDisplay())
      if (XVisualInfo* vi = chooseVisual(d)) XFree(vi);
  });
}

void finishPreparingGlDisplay() { waitForPreparedDisplay(); }

NativeWindow createGlChildWindow(NativeWindow parent, int x, int y, int width, int height,
                                 bool visible) {
  Display* d = display();
  if (!d || width <= 0 || height <= 0) return 0;
  XVisualInfo* vi = chooseVisual(d);
  if (!vi) return 0;
  Window parentWindow = parent ? static_cast<Window>(parent) : RootWindow(d, vi->screen);
  XSetWindowAttributes swa{};
  swa.colormap = XCreateColormap(d, RootWindow(d, vi->screen), vi->visual, AllocNone);
  swa.background_pixel = 0;
  swa.border_pixel = 0;
  swa.event_mask = StructureNotifyMask | ExposureMask;
  Window w = XCreateWindow(d, parentWindow, x, y, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, vi->depth, InputOutput, vi->visual,
                           CWColormap | CWBackPixel | CWBorderPixel | CWEventMask, &swa);
  XFree(vi);
  if (!w) return 0;
  if (visible) XMapWindow(d, w);
  XSync(d, False);
  return static_cast<NativeWindow>(w);
}

void destroyGlWindow(NativeWindow window) {
  Display* d = display();
  if (!d || !window) return;
  XDestroyWindow(d, static_cast<Window>(window));
  XSync(d, False);
}

void moveResizeGlWindow(NativeWindow window, int x, int y, int width, int height) {
  Display* d = display();
  if (!d || !window || width <= 0 || height <= 0) return;
  XMoveResizeWindow(d, static_cast<Window>(window), x, y, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(d, False);
}

void showGlWindow(NativeWindow window, bool visible) {
  Display* d = display();
  if (!d || !window) return;
  if (visible) XMapWindow(d, static_cast<Window>(window));
  else XUnmapWindow(d, static_cast<Window>(window));
  XSync(d, False);
}

bool glWindowClientSize(NativeWindow window, int& width, int& height) {
  Display* d = display();
  if (!d || !window) return false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<Window>(window), &a)) return false;
  width = a.width;
  height = a.height;
  return true;
}

osg::GraphicsContext* createWindowGraphicsContext(NativeWindow window, int samples) {
  Display* d = display();
  if (!d || !window) return nullptr;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, static_cast<Window>(window), &a)) return nullptr;
  if (samples > 0) {
    // The visual was fixed when the window was made; it either has the samples or not.
    XVisualInfo tmpl{};
    tmpl.visualid = XVisualIDFromVisual(a.visual);
    int n = 0;
    XVisualInfo* vi = XGetVisualInfo(d, VisualIDMask, &tmpl, &n);
    int have = 0;
    if (vi) {
      glXGetConfig(d, vi, GLX_SAMPLES, &have);
      XFree(vi);
    }
    if (have < samples) return nullptr;
  }
  osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
  // The context must talk to the same X server as the window: the scene graph would
  // otherwise open display :0, which may be another server altogether.
  traits->setScreenIdentifier(DisplayString(d));
  traits->setUndefinedScreenDetailsToDefaultScreen();
  traits->x = 0;
  traits->y = 0;
  traits->width = a.width;
  traits->height = a.height;
  traits->windowDecoration = false;
  traits->supportsResize = true;
  traits->doubleBuffer = true;
  traits->sharedContext = nullptr;
  traits->samples = static_cast<unsigned>(samples);
  traits->sampleBuffers = samples > 0 ? 1 : 0;
  // Render with the window's own visual: a context of another visual could not be made
  // current on it.
  traits->setInheritedWindowPixelFormat = true;
  traits->inheritedWindowData = new osgViewer::GraphicsWindowX11::WindowData(static_cast<Window>(window));
  osg::ref_ptr<osg::GraphicsContext> gc = osg::GraphicsContext::createGraphicsContext(traits.get());
  if (!gc.valid() || !gc->valid()) return nullptr;
  return gc.release();
}

}  // namespace platform
