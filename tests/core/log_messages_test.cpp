/*
 * Pins log texts whose exact form matters to the code that appends a file name or fills in a row.
 */
#include "base/log_messages.h"

#include <gtest/gtest.h>

TEST(LogMessages, FileNameTextsEndInASpaceForTheJoin)
{
  EXPECT_EQ(LogMessages[MsgLoadedDataFrom] + "a.bin", "Loaded data from a.bin");
  EXPECT_EQ(LogMessages[MsgSavedDataTo] + "a.bin", "Saved data to a.bin");
}

TEST(LogMessages, AddressInvalidCarriesTheOneBasedRow)
{
  // The number is printed as passed, so the caller adds the one to a zero-based row.
  EXPECT_EQ(AddressInvalidText(3),
            "Address [3] is invalid. It should be within 8-2007663; 2007672-2045055; "
            "2045064-2097143.");
}

TEST(LogMessages, EveryTextIsSetAndOnlyTextNineHasAPlaceholder)
{
  for (int i = 0; i < LogMessageCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(LogMessages[i].isEmpty());
    // Compared both ways: a stray % elsewhere fails as much as a missing one here.
    EXPECT_EQ(LogMessages[i].contains("%"), i == MsgAddressInvalid);
  }
  EXPECT_EQ(LogMessages[MsgCradleDisconnected], "Vodoreruze disconnected.");
  EXPECT_EQ(LogMessages[MsgReadingPagerNotice], "Reading pager. Do not remove.");
}
