#include "cli/progress_line.h"

#include "link/frames.h"

QString ProgressLine::Update(TransferStep step, int blocksDone, qint64 nowMs)
{
  QString text;
  // Another transfer (the write after its read): a line of its own.
  if (started_ && (step != step_ || blocksDone < done_))
    text += Break();
  if (!started_ || step != step_ || blocksDone < done_) {
    started_ = true;
    step_ = step;
    width_ = 0;
  }
  done_ = blocksDone;
  // The first block comes after the pager's own wait; the pace is
  // measured from it on.
  if (blocksDone <= 1)
    firstBlockMs_ = nowMs;
  static const char* const names[] = {"Reading", "Reading before the write", "Writing"};
  QString line = QStringLiteral("%1: %2 of %3 blocks")
                     .arg(QLatin1String(names[int(step)]))
                     .arg(blocksDone, 2)
                     .arg(kBlocks);
  if (blocksDone >= 2 && blocksDone < kBlocks) {
    const qint64 perBlock = (nowMs - firstBlockMs_) / (blocksDone - 1);
    const qint64 left = (perBlock * (kBlocks - blocksDone) + 999) / 1000;
    line += QStringLiteral(", about %1 s left").arg(left);
  }
  // Spaces cover what a longer line before left behind.
  const int shown = int(line.size());
  line += QString(std::max(0, width_ - shown), QLatin1Char(' '));
  width_ = std::max(width_, shown);
  text += QLatin1Char('\r') + line;
  if (blocksDone >= kBlocks) {
    text += QLatin1Char('\n');
    open_ = false;
    started_ = false;
  } else {
    open_ = true;
  }
  return text;
}

QString ProgressLine::Break()
{
  if (!open_)
    return {};
  open_ = false;
  return QStringLiteral("\n");
}
