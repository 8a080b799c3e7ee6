#include "registry/home_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <atomic>

namespace {

thread_local int waitingHere = 0;

} // namespace

HomeThread::HomeThread() : thread_(QThread::currentThread()), object_(std::make_unique<QObject>())
{
}

HomeThread::~HomeThread()
{
  // Deleted at home: from another thread, by the home thread's own loop
  // (which, when the thread ends, deletes what waits).
  if (Here())
    object_.reset();
  else
    object_.release()->deleteLater();
}

bool HomeThread::Waiting()
{
  return waitingHere > 0;
}

void HomeThread::Run(const std::function<void()>& job) const
{
  if (Here()) {
    job();
    return;
  }
  std::atomic<bool> done{false};
  QAbstractEventDispatcher* caller = QAbstractEventDispatcher::instance();
  // Once `done` is set the caller may return, and its frame (the job,
  // `done` itself) go: nothing of it is touched after; the dispatcher to
  // wake is taken by value.
  QMetaObject::invokeMethod(
      object_.get(),
      [&job, &done, caller] {
        job();
        done.store(true, std::memory_order_release);
        if (caller)
          caller->wakeUp();
      },
      Qt::QueuedConnection);
  WaitUntil([&] { return done.load(std::memory_order_acquire); });
}

void HomeThread::WaitUntil(const std::function<bool()>& done)
{
  const bool loop = QAbstractEventDispatcher::instance() != nullptr;
  ++waitingHere;
  while (!done()) {
    if (loop)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                      QEventLoop::ExcludeSocketNotifiers |
                                      QEventLoop::WaitForMoreEvents);
    else
      QThread::yieldCurrentThread();
  }
  --waitingHere;
}
