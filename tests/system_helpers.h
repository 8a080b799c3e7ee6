#pragma once

// What an ordinary user meets, for tests that run as root: work done as
// the user nobody, and a disk that fills up.

#include <csignal>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `work` in a child process as the user nobody (root passes every
// permission check) and returns what it returned, or "exit N" when the
// child could not drop its privileges or died.
inline std::string AsNobody(const std::function<std::string()>& work)
{
  int out[2];
  if (pipe(out) != 0)
    return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
        setresuid(65534, 65534, 65534) != 0)
      _exit(2);
    const std::string said = work();
    [[maybe_unused]] const ssize_t n = write(out[1], said.data(), said.size());
    _exit(0);
  }
  close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "exit " + std::to_string(status);
  return said;
}

// Runs `work` while no file of this process may grow past `bytes` (a full
// disk for the writes it makes).
inline void WithDiskFullAfter(long bytes, const std::function<void()>& work)
{
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = rlim_t(bytes);
  setrlimit(RLIMIT_FSIZE, &small);
  work();
  setrlimit(RLIMIT_FSIZE, &saved);
}
