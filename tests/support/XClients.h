// SPDX-License-Identifier: MIT
// Other X clients, as the tests need them: on connections of their own, with
// no X header in sight of the Qt code that uses them.
#pragma once

#include <memory>

// Nobody holds the selection ("CLIPBOARD" or "PRIMARY") any more.
void clearSelection(const char* selection);

// Whether some client holds the selection.
bool selectionHeld(const char* selection);

// A program that takes the selection and never answers a request for it, as
// a hung program does, until it exits.
class SilentOwner {
 public:
  explicit SilentOwner(const char* selection);
  ~SilentOwner();
  SilentOwner(const SilentOwner&) = delete;
  SilentOwner& operator=(const SilentOwner&) = delete;

  // The requests for the selection it has received so far, unanswered.
  int requests();
  // Ends its connection: the X server gives the selection up.
  void exit();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
  int requests_ = 0;
};
