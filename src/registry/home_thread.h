#pragma once

// The thread a database connection belongs to, and calls from another
// thread carried over to it: the caller waits, its window still painting
// (its input, its socket notifiers and, by Waiting(), its timers' work
// left for later), so that a registry that waits on its server never
// freezes the window. On its own thread a call runs at once.

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class HomeThread {
public:
  // The thread that makes it is its home.
  HomeThread();
  ~HomeThread();
  HomeThread(const HomeThread&) = delete;
  HomeThread& operator=(const HomeThread&) = delete;

  bool Here() const { return QThread::currentThread() == thread_; }
  // Runs `job` at home, waiting for it.
  void Run(const std::function<void()>& job) const;
  template <class Work> auto Call(Work&& work) const -> std::invoke_result_t<Work>
  {
    using Result = std::invoke_result_t<Work>;
    if constexpr (std::is_void_v<Result>) {
      Run([&] { work(); });
    } else {
      std::optional<Result> result;
      Run([&] { result.emplace(work()); });
      return std::move(*result);
    }
  }
  // Whether a call waits for its home on this thread now: a timer whose
  // work would reach into what waits (the link's tick) leaves it for later.
  static bool Waiting();
  // Waits as a call does until `done` says so (something another thread
  // is to finish, told back through this thread's events).
  static void WaitUntil(const std::function<bool()>& done);

private:
  QThread* thread_;
  std::unique_ptr<QObject> object_; // lives at home: calls are queued to it
};
