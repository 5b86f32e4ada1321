// Disc address arithmetic and the random order's draw: exact figures.
#include "cd/msf.h"

#include <gtest/gtest.h>

#include "cd/engine.h"

namespace tvx::cd {
namespace {

// Each case subtracts b from a with borrows of 75 frames per second and 60 seconds per minute, so
// 2:10.05 minus 1:20.70 becomes 2:09.80 minus 1:20.70, then 1:69.10 minus 1:20.70, which gives
// 0:49.10.
TEST(MsfDifference, Table) {
  struct Case {
    const char* what;
    MsfAddress a, b, difference;
  };
  const Case cases[] = {
      {"frame and second borrow", msf(2, 10, 5), msf(1, 20, 70), msf(0, 49, 10)},
      {"one frame across a minute", msf(3, 0, 0), msf(2, 59, 74), msf(0, 0, 1)},
      {"equal", msf(5, 5, 5), msf(5, 5, 5), 0},
      {"no borrow", msf(4, 30, 60), msf(1, 10, 20), msf(3, 20, 40)},
      {"a track's length", msf(7, 42, 50), msf(4, 12, 0), msf(3, 30, 50)},
      {"from the start of a disc", msf(99, 59, 74), msf(0, 2, 0), msf(99, 57, 74)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MsfDifference(c.a, c.b), c.difference);
  }
}

// The largest draw, 32767, gives the last index for every count from 1 to 99, and a draw of 0
// gives 0, so the result never reaches count.
TEST(RandomIndex, StaysBelowTheCountForEveryDraw) {
  EXPECT_EQ(random_index(32767, 99), 98);
  EXPECT_EQ(random_index(32767, 1), 0);
  EXPECT_EQ(random_index(0, 99), 0);
  EXPECT_EQ(random_index(16384, 2), 1);
  for (int count = 1; count <= 99; ++count) EXPECT_EQ(random_index(32767, count), count - 1) << count;
}

}  // namespace
}  // namespace tvx::cd
