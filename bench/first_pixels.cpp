// Starts a program and reports when its first pixels reach the screen: the
// first X Damage report on a top-level window it made. Prints
// "start_ns N" (just before the program was started) and "pixels_ns N"
// (wall clock) and "size WxH" (of the window drawn), then ends the
// program; the program's own output (its expose mark) passes through. Used by bench/startup.sh.
// Usage: first_pixels PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long NowNs()
{
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Helper windows of the toolkit (1 x 1 and the like) are not the window.
constexpr int kSmallest = 100;

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fputs("usage: first_pixels PROGRAM [ARGS...]\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("first_pixels: no display\n", stderr);
    return 1;
  }
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    std::fputs("first_pixels: the X server has no Damage extension\n", stderr);
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  std::fflush(stdout);
  const long long start = NowNs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  long long pixels = 0;
  std::string size; // of the window drawn
  const long long deadline = start + 20'000'000'000LL;
  while (pixels == 0 && NowNs() < deadline) {
    while (pixels == 0 && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        // Watched from its creation: the toolkit draws only after mapping it.
        XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        XFlush(display);
      } else if (event.type == damageEvent + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (damage.geometry.width >= kSmallest && damage.geometry.height >= kSmallest) {
          pixels = NowNs();
          XWindowAttributes window{};
          if (XGetWindowAttributes(display, damage.drawable, &window))
            size = std::to_string(window.width) + "x" + std::to_string(window.height);
        }
      }
    }
    pollfd in{ConnectionNumber(display), POLLIN, 0};
    if (pixels == 0)
      poll(&in, 1, 100);
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  if (pixels == 0) {
    std::fputs("first_pixels: no pixels drawn\n", stderr);
    return 1;
  }
  std::printf("start_ns %lld\npixels_ns %lld\nsize %s\n", start, pixels, size.c_str());
  return 0;
}
