#pragma once

// The progress of a transfer on one line of a terminal: what runs, blocks
// done and, once the blocks' own pace is known, the time left. The line is
// ended before any other output and when its transfer ends.

#include "session/pager_session.h"

#include <QString>

class ProgressLine {
public:
  // The text that shows this report at nowMs (any steady clock, in ms):
  // it rewrites the line ("\r"), starts a new one for a new transfer, and
  // ends it at the last block.
  QString Update(TransferStep step, int blocksDone, qint64 nowMs);
  // Whether a line is on the terminal without its end.
  bool IsOpen() const { return open_; }
  // What ends an open line before other output ("\n", or nothing).
  QString Break();

private:
  bool open_ = false;
  bool started_ = false;
  TransferStep step_ = TransferStep::Reading;
  int done_ = 0;
  qint64 firstBlockMs_ = 0;
  int width_ = 0;
};
