// What a series on several cradles hands out: each set once, in order,
// a failed pager's set first to the next pager.
#include "series/series_allocator.h"

#include <gtest/gtest.h>

TEST(SeriesAllocator, EachSetOnceAndAGivenBackSetFirst)
{
  SeriesAllocator allocator(41, {"2004000", "0000008", "", "X", "", "", "", ""}, {8, 8, 8, 8},
                            "00000099", 1);
  struct Expected {
    int number;
    const char* first;
    const char* second;
    const char* serial;
  };
  const PagerSet a = allocator.Take();
  const PagerSet b = allocator.Take();
  allocator.GiveBack(b);
  allocator.GiveBack(a);
  // The lowest number given back goes first, then the other, then new ones.
  // The serial given is the first pager's.
  const Expected expected[] = {{42, "2004000", "0000008", "00000099"},
                               {43, "2004008", "0000016", "00000100"},
                               {44, "2004016", "0000024", "00000101"}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.number);
    const PagerSet set = allocator.Take();
    EXPECT_EQ(set.number, e.number);
    EXPECT_EQ(set.addresses[0], e.first);
    EXPECT_EQ(set.addresses[1], e.second) << "as wide as it was";
    EXPECT_EQ(set.addresses[2], "") << "an empty address stays empty";
    EXPECT_EQ(set.addresses[3], "X") << "what is no number is left";
    EXPECT_EQ(set.serial, e.serial);
  }
  // A serial another series holds or a pager carries is passed over.
  PagerSet next = allocator.Take();
  EXPECT_EQ(next.serial, "00000102");
  allocator.PassOverSerial(next);
  EXPECT_EQ(next.serial, "00000103");
  EXPECT_EQ(next.number, 45) << "the rest of the set stays";
  EXPECT_EQ(allocator.Take().serial, "00000104");
  // Without a serial step the form's serial is kept (none handed out).
  SeriesAllocator plain(0, {}, {}, "SN-1", 0);
  EXPECT_EQ(plain.Take().serial, "");
}
