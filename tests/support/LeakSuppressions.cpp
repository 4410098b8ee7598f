// SPDX-License-Identifier: MIT
// Read by the leak checker of sanitized test programs at start.
//
// With no session bus, Qt's accessibility bridge asks libdbus for one, which
// tries to start dbus-launch; where that program is not installed, libdbus
// drops the buffer it read the failure into (1 KiB, once per process). That
// leak is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
