// SPDX-License-Identifier: MIT
#include "XClients.h"

#include <X11/Xlib.h>

namespace {
// Acts as separate X clients, each on a connection closed with its Client. The free functions open
// one for a single call; SilentOwner keeps one, with a window that owns the selection, until
// exit() or its destructor.
struct Client {
  Display* display = XOpenDisplay(nullptr);
  ~Client() {
    if (display) XCloseDisplay(display);
  }
  Atom atom(const char* name) const { return XInternAtom(display, name, False); }
};
}  // namespace

void clearSelection(const char* selection) {
  Client client;
  XSetSelectionOwner(client.display, client.atom(selection), None, CurrentTime);
  // Waits until the server has handled the change, so the caller's next step sees it.
  XSync(client.display, False);
}

bool selectionHeld(const char* selection) {
  Client client;
  return XGetSelectionOwner(client.display, client.atom(selection)) != None;
}

struct SilentOwner::Connection {
  Client client;
  Window window = 0;
};

SilentOwner::SilentOwner(const char* selection) : connection_(new Connection) {
  Display* d = connection_->client.display;
  connection_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, connection_->client.atom(selection), connection_->window, CurrentTime);
  XSync(d, False);
}

SilentOwner::~SilentOwner() = default;

int SilentOwner::requests() {
  if (!connection_) return requests_;
  XEvent event;
  // Takes only what has already arrived and never blocks.
  while (XCheckTypedWindowEvent(connection_->client.display, connection_->window, SelectionRequest,
                                &event))
    ++requests_;
  return requests_;
}

void SilentOwner::exit() {
  // Counts the last requests first: once the connection is gone, requests() can only return the
  // stored number.
  requests();
  connection_.reset();
}
