// SPDX-License-Identifier: MIT
// Launches a program and waits for the X server to map its window of a given
// title; prints the milliseconds from launch to that map, the program's
// peak resident memory (VmHWM, kB) at that moment and the processor time its
// threads have run by then (ms, from the scheduler's count in nanoseconds:
// its own work, whatever it waited for), then ends the program.
// Listening to the server's own map events, rather than asking for the window
// over and over, costs the program under test nothing and has no polling step.
// Usage: map_timer TITLE PROGRAM [ARGUMENTS...]   (DISPLAY must be set)
// With DC_BENCH_SMAPS=FILE, the program's /proc/PID/smaps at the map is
// copied to FILE: which mappings make the peak memory.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string titleOf(Display* display, Window window) {
  // The UTF-8 title first, as window managers read it; the old one else.
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (!title.empty()) return title;
  }
  XTextProperty text;
  if (XGetWMName(display, window, &text) && text.value) {
    title.assign(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return title;
}

long peakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The time every thread of the process has run, in milliseconds.
double runMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double ns = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
      double run = 0;
      if (schedstat >> run) ns += run;
    }
    closedir(dir);
  }
  return ns / 1e6;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGUMENTS...]\n", argv[0]);
    return 2;
  }
  const std::string wanted = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 2;
  }
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);  // not the program's to inherit
  XSetErrorHandler(ignoreErrors);
  // Without a window manager, top-level windows are the root's children and
  // their maps are reported to whoever listens to the root's substructure.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (pid < 0) {
    std::perror("map_timer: fork");
    return 2;
  }

  const Clock::time_point deadline = start + std::chrono::seconds(20);
  bool mapped = false;
  Clock::time_point mappedAt;
  while (!mapped) {
    while (!mapped && XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect &&
          titleOf(display, event.xmap.window) == wanted) {
        mappedAt = Clock::now();
        mapped = true;
      }
    }
    if (mapped) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "map_timer: %s ended before mapping \"%s\"\n", argv[2], argv[1]);
      return 1;
    }
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "map_timer: no window \"%s\" after 20 s\n", argv[1]);
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return 1;
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);
  }
  const long kb = peakResidentKb(pid);
  const double run = runMs(pid);
  if (const char* copy = std::getenv("DC_BENCH_SMAPS"))
    std::ofstream(copy) << std::ifstream("/proc/" + std::to_string(pid) + "/smaps").rdbuf();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  const double ms = std::chrono::duration<double, std::milli>(mappedAt - start).count();
  std::printf("%.1f %ld %.2f\n", ms, kb, run);
  XCloseDisplay(display);
  return 0;
}
