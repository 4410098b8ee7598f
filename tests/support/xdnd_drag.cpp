// SPDX-License-Identifier: MIT
// Another X client dragging text onto a window by the XDND protocol, as a
// file manager or a browser does: it offers text, moves over the points
// given (root coordinates), drops at the last one, and answers each request
// for the text as told: with the text, with a refusal, or never (as a hung
// program). It prints what the window answered, one line each:
//   status <accepted 0|1> <action>      for every position
//   finished <accepted 0|1> <action>    for the drop ("none" if it never came)
//   requests <n>                        the requests for the text it received
// Usage: xdnd_drag WINDOW text|refuse|never TEXT X,Y [X,Y...]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Display* display;
Window self;
std::string answer, text;
int requests = 0;

Atom atom(const char* name) { return XInternAtom(display, name, False); }

std::string nameOf(Atom a) {
  if (a == None) return "none";
  char* name = XGetAtomName(display, a);
  std::string s = name ? name : "?";
  if (name) XFree(name);
  return s;
}

void send(Window target, const char* type, std::vector<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = display;
  e.xclient.window = target;
  e.xclient.message_type = atom(type);
  e.xclient.format = 32;
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(display, target, False, NoEventMask, &e);
  XFlush(display);
}

void answerRequest(const XSelectionRequestEvent& request) {
  const bool targets = request.target == atom("TARGETS");
  if (!targets) ++requests;
  if (answer == "never") return;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  if (answer == "text" && request.property != None) {
    if (targets) {
      const Atom offered[] = {atom("TARGETS"), atom("UTF8_STRING"),
                              atom("text/plain;charset=utf-8")};
      XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 3);
    } else {
      XChangeProperty(display, request.requestor, request.property, request.target, 8,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    }
    reply.xselection.property = request.property;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  XFlush(display);
}

// Serves requests for the text until a message of that type comes, or the
// time is up; gives whether it came.
bool waitFor(const char* type, XClientMessageEvent& message, int seconds) {
  const Atom wanted = atom(type);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == SelectionRequest) answerRequest(e.xselectionrequest);
      if (e.type == ClientMessage && e.xclient.message_type == wanted) {
        message = e.xclient;
        return true;
      }
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, 50);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s WINDOW text|refuse|never TEXT X,Y [X,Y...]\n", argv[0]);
    return 2;
  }
  display = XOpenDisplay(nullptr);
  if (!display) return 3;
  const Window target = std::strtoul(argv[1], nullptr, 0);
  answer = argv[2];
  text = argv[3];
  self = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, atom("XdndSelection"), self, CurrentTime);

  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* aware = nullptr;
  if (XGetWindowProperty(display, target, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format,
                         &count, &after, &aware) != Success ||
      !aware || count == 0) {
    std::printf("not aware\n");
    return 4;
  }
  const long version = std::min<long>(5, *reinterpret_cast<Atom*>(aware));
  XFree(aware);

  send(target, "XdndEnter",
       {long(self), version << 24, long(atom("UTF8_STRING")),
        long(atom("text/plain;charset=utf-8")), long(XA_STRING)});
  XClientMessageEvent message{};
  for (int i = 4; i < argc; ++i) {
    int x = 0, y = 0;
    std::sscanf(argv[i], "%d,%d", &x, &y);
    send(target, "XdndPosition",
         {long(self), 0, (long(x) << 16) | long(y), CurrentTime, long(atom("XdndActionMove"))});
    if (waitFor("XdndStatus", message, 60))
      std::printf("status %ld %s\n", message.data.l[1] & 1, nameOf(message.data.l[4]).c_str());
    else
      std::printf("status none\n");
  }
  send(target, "XdndDrop", {long(self), 0, CurrentTime});
  if (waitFor("XdndFinished", message, 60))
    std::printf("finished %ld %s\n", message.data.l[1] & 1, nameOf(message.data.l[2]).c_str());
  else
    std::printf("finished none\n");
  std::printf("requests %d\n", requests);
  XCloseDisplay(display);
  return 0;
}
