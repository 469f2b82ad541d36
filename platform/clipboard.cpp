// The X11 CLIPBOARD selection for text.
#include "platform/clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/text.h"

namespace platform {
namespace {

// What this program offers while it owns the selection. Each ownership has its own
// connection and thread; the serving thread ends when another owner takes the selection
// (see serve).
struct Offer {
  std::mutex lock;
  std::string utf8;
};
// Never destroyed: a serving thread may still look at it while the process ends.
Offer& offer = *new Offer;

struct Atoms {
  Atom clipboard, targets, utf8, textPlain, property;
};

Atoms atomsOf(Display* d) {
  return {XInternAtom(d, "CLIPBOARD", False), XInternAtom(d, "TARGETS", False),
          XInternAtom(d, "UTF8_STRING", False), XInternAtom(d, "text/plain;charset=utf-8", False),
          XInternAtom(d, "TLV_CLIPBOARD", False)};
}

std::string latin1Of(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 256 ? char(c) : '?');
  return out;
}

void answer(Display* d, const Atoms& a, const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = d;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = request.property == None ? request.target : request.property;
  std::string utf8;
  {
    std::lock_guard<std::mutex> hold(offer.lock);
    utf8 = offer.utf8;
  }
  if (request.target == a.targets) {
    Atom list[] = {a.targets, a.utf8, a.textPlain, XA_STRING};
    XChangeProperty(d, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(list), 4);
  } else if (request.target == a.utf8 || request.target == a.textPlain) {
    XChangeProperty(d, request.requestor, reply.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
  } else if (request.target == XA_STRING) {
    std::string latin = latin1Of(utf8ToUtf16(utf8));
    XChangeProperty(d, request.requestor, reply.property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin.data()), int(latin.size()));
  } else {
    reply.property = None;
  }
  XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
  XFlush(d);
}

// Refuses a request (no property), which tells the requestor to ask the selection's owner
// again rather than wait.
void refuse(Display* d, const XSelectionRequestEvent& request) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = d;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  XSendEvent(d, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
}

// Serves one ownership until another owner, of this program or another, takes the
// selection. The server routes a request to the owner of the moment and sends the clear when
// the owner changes, so every request queued here before the clear is answered in turn; a
// serving thread that stopped earlier (when its text was replaced) would leave those waiting
// for their time-out. Anything still arriving after the clear is refused.
void serve(Display* d, Window w) {
  Atoms a = atomsOf(d);
  int fd = ConnectionNumber(d);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == SelectionRequest) answer(d, a, e.xselectionrequest);
      if (e.type != SelectionClear) continue;
      XSync(d, False);
      while (XPending(d) > 0) {
        XNextEvent(d, &e);
        if (e.type == SelectionRequest) refuse(d, e.xselectionrequest);
      }
      XDestroyWindow(d, w);
      XCloseDisplay(d);
      return;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 200);
  }
}

}  // namespace

bool setClipboardText(const std::u16string& text) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  Atoms a = atomsOf(d);
  {
    std::lock_guard<std::mutex> hold(offer.lock);
    offer.utf8 = utf16ToUtf8(shownText(text));  // offered as UTF8_STRING: valid text only
  }
  XSetSelectionOwner(d, a.clipboard, w, CurrentTime);
  XSync(d, False);
  if (XGetSelectionOwner(d, a.clipboard) != w) {
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return false;
  }
  std::thread(serve, d, w).detach();
  return true;
}

bool clipboardText(std::u16string& text) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  Atoms a = atomsOf(d);
  bool ok = false;
  if (XGetSelectionOwner(d, a.clipboard) != None) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    for (Atom target : {a.utf8, Atom(XA_STRING)}) {
      // A request that the owner of the moment refused or left unanswered because it gave
      // way to a new owner is asked again of the new one; only an owner that keeps the
      // selection and refuses the target sends the reader on to the next target.
      for (int attempt = 0; attempt < 8 && !ok; ++attempt) {
        const Window owner = XGetSelectionOwner(d, a.clipboard);
        if (owner == None) break;
        XConvertSelection(d, a.clipboard, target, a.property, w, CurrentTime);
        XFlush(d);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        XEvent e;
        bool got = false;
        while (std::chrono::steady_clock::now() < end) {
          if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
            got = true;
            break;
          }
          pollfd p{ConnectionNumber(d), POLLIN, 0};
          poll(&p, 1, 20);
        }
        if (!got || e.xselection.property == None) {
          if (XGetSelectionOwner(d, a.clipboard) != owner) continue;
          break;
        }
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(d, w, a.property, 0, 1 << 20, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 8) {
          std::string bytes(reinterpret_cast<char*>(data), count);
          if (target == XA_STRING) {
            text.clear();
            for (unsigned char c : bytes) text.push_back(char16_t(c));
          } else {
            text = utf8ToUtf16(bytes);
          }
          ok = true;
        }
        if (data) XFree(data);
        if (!ok) break;
      }
      if (ok) break;
    }
    XDestroyWindow(d, w);
  }
  XCloseDisplay(d);
  return ok;
}

}  // namespace platform
