#pragma once

#include <thread>

// Start-up work the first window waits for although it needs nothing the
// window thread makes, begun on a second thread beside what comes first:
// - fontconfig reading its configuration (some milliseconds of XML, wanted
//   by the first text measured), beside the connection to the display;
// - the session bus connection the accessibility bridge opens with the
//   first widget (a wait on the bus daemon), beside loading the font
//   database, which the window needs next anyway.
// Nothing changes but when the work happens: both are what the toolkit does
// by itself otherwise, and the window thread waits for each where it would
// have done it.
class EarlyStart {
public:
  // Before the application object: starts reading fontconfig's configuration.
  EarlyStart();
  // Right after it, before the first widget.
  void ApplicationMade();
  ~EarlyStart();

  EarlyStart(const EarlyStart&) = delete;
  EarlyStart& operator=(const EarlyStart&) = delete;

private:
  std::thread fontConfig_;
  std::thread sessionBus_;
};
