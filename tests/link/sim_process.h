#pragma once

// Runs the cradle simulator with switches and reads the device path it
// prints first. Killed when the object goes.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The tick of the tests against the simulator. The link's protocol counts
// (the silent period, the retries) run unchanged, ten times faster than
// with a real cradle, and the simulator's own delays shrink with them.
inline constexpr int kSimTickMs = 4;
// The real period, for the runs that keep to it.
inline constexpr int kRealTickMs = 40;

// The pause between two ticks a test drives by hand, in which the
// simulator's bytes travel for real.
inline void SimTickPause()
{
  std::this_thread::sleep_for(std::chrono::milliseconds(kSimTickMs));
}

class SimProcess {
public:
  // errorLog: where the simulator's standard error goes (its --verbose
  // account of every frame); by default it stays the test's own. tickMs:
  // the period of the program's tick the simulator plays against.
  explicit SimProcess(std::vector<std::string> args, const std::string& errorLog = {},
                      int tickMs = kSimTickMs)
  {
    args.push_back("--tick-ms");
    args.push_back(std::to_string(tickMs));
    int out[2];
    if (pipe(out) != 0)
      return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      if (!errorLog.empty()) {
        const int err = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0)
          dup2(err, STDERR_FILENO);
      }
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      static std::string program = CRADLE_SIM;
      argv.push_back(program.data());
      for (std::string& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    // One path a line, one line a cradle (--cradles N).
    size_t cradles = 1;
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "--cradles")
        cradles = size_t(std::max(1, std::atoi(args[i + 1].c_str())));
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    while (stream && paths_.size() < cradles && std::fgets(line, sizeof line, stream)) {
      std::string path = line;
      while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
      paths_.push_back(path);
    }
    if (!paths_.empty())
      path_ = paths_.front();
    // Each path stays taken until this test's process ends, whatever becomes
    // of the simulator: the kernel gives a freed pseudo-terminal's name to
    // the next one made, and a program still looking for its cradle at the
    // path would take the line of another test's simulator running beside.
    // A line whose simulator has gone stays down: opened, it fails.
    for (const std::string& taken : paths_)
      if (const int fd = open(taken.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); fd >= 0)
        HeldPaths().push_back(fd);
    if (stream)
      std::fclose(stream);
  }

  ~SimProcess()
  {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  const std::string& path() const { return path_; }
  // Every cradle's path, in order.
  const std::vector<std::string>& paths() const { return paths_; }

  // True once the simulator has exited by itself.
  bool Exited()
  {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    return pid_ < 0;
  }

private:
  // Never closed: the process's end closes them.
  static std::vector<int>& HeldPaths()
  {
    static std::vector<int> held;
    return held;
  }

  pid_t pid_ = -1;
  std::string path_;
  std::vector<std::string> paths_;
};
