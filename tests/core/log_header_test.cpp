// log_header_test.cpp -- the texts of the log header that come from the machine.
#include "core/log_header.h"

#include <gtest/gtest.h>

namespace tilvora {
namespace {

TEST(LogHeader, DateAndOperatingSystemCode) {
  EXPECT_EQ(formatLogDate({2026, 12, 14, 11, 48, 20}), "2026-12-14--11-48-20");
  EXPECT_EQ(formatLogDate({2026, 1, 2, 3, 4, 5}), "2026-01-02--03-04-05");

  EXPECT_EQ(operatingSystemCode("2.4.37"), 1100);
  EXPECT_EQ(operatingSystemCode("2.6.32-5"), 1200);
  EXPECT_EQ(operatingSystemCode("6.1.0-13-amd64"), 2000);
  EXPECT_EQ(operatingSystemCode("2.40"), 2000);
  EXPECT_EQ(operatingSystemCode(""), 1000);
}

}  // namespace
}  // namespace tilvora
