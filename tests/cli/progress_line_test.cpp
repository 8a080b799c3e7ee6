// The progress line of a transfer, report by report on a clock of the
// test's own.

#include "cli/progress_line.h"

#include <gtest/gtest.h>

TEST(ProgressLine, NamesWhatRunsEstimatesFromTheBlocksPaceAndEndsItsLine)
{
  ProgressLine line;
  struct Report {
    TransferStep step;
    int done;
    qint64 ms;
    const char* shows;
  };
  // A write: its read (the first block after 40 ms), then the pager's wait
  // of 3.84 s before the first written block, 40 ms a block after it.
  const Report reports[] = {
      {TransferStep::ReadingBeforeWrite, 1, 40, "\rReading before the write:  1 of 16 blocks"},
      {TransferStep::ReadingBeforeWrite, 2, 80,
       "\rReading before the write:  2 of 16 blocks, about 1 s left"},
      {TransferStep::ReadingBeforeWrite, 16, 640,
       "\rReading before the write: 16 of 16 blocks"
       "                \n"},
      {TransferStep::Writing, 1, 4520, "\rWriting:  1 of 16 blocks"},
      {TransferStep::Writing, 2, 4560, "\rWriting:  2 of 16 blocks, about 1 s left"},
      {TransferStep::Writing, 9, 4840, "\rWriting:  9 of 16 blocks, about 1 s left"},
  };
  for (const Report& r : reports) {
    SCOPED_TRACE(r.shows);
    EXPECT_EQ(line.Update(r.step, r.done, r.ms).toStdString(), r.shows);
  }
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(line.Break(), "\n") << "ended before another line";
  EXPECT_EQ(line.Break(), "");
  // A slow pager: the estimate follows its own pace.
  EXPECT_EQ(line.Update(TransferStep::Reading, 1, 10000).toStdString(),
            "\rReading:  1 of 16 blocks");
  EXPECT_EQ(line.Update(TransferStep::Reading, 4, 13000).toStdString(),
            "\rReading:  4 of 16 blocks, about 12 s left");
}
