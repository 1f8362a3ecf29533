#include "maker/qv32220/Qv32220.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Qv32Crc, KnownValueAndChaining) {
  const char* text = "123456789";
  EXPECT_EQ(Qv32CrcMemory(text, 9, 0), 0xCBF43926u);
  const std::uint32_t first = Qv32CrcMemory(text, 4, 0);
  EXPECT_EQ(Qv32CrcMemory(text + 4, 5, first), 0xCBF43926u);
  EXPECT_EQ(Qv32CrcMemory(text, 0, 0x1234u), 0x1234u);
}

TEST(Qv32File, ReadsSeeksAndReportsMissingFiles) {
  testsupport::TempDir dir;
  const std::string path = dir.write("data.bin", "ABCDEFGH");
  const Qv32Handle handle = Qv32FileOpen(path.c_str(), 0x80000000, 3, 0x80, 0, nullptr, nullptr, 0);
  ASSERT_NE(handle, kQv32InvalidHandle);
  EXPECT_EQ(Qv32FileSize(handle, nullptr, nullptr, 0), 8);
  char buffer[4] = {};
  ASSERT_NE(Qv32FileRead(handle, buffer, 3, nullptr, nullptr, 0), 0);
  EXPECT_EQ(std::string(buffer, 3), "ABC");
  ASSERT_NE(Qv32FileSeek(handle, 6, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Qv32FileRead(handle, buffer, 3, nullptr, nullptr, 0), 0) << "only two bytes are left";
  Qv32FileClose(handle);

  EXPECT_NE(Qv32FileFind(path.c_str(), nullptr, nullptr, 0), 0);
  const std::string missing = dir.file("missing.bin");
  EXPECT_EQ(Qv32FileFind(missing.c_str(), nullptr, nullptr, 0), 0);
  long code = 0;
  char text[64] = {};
  EXPECT_EQ(Qv32FileCreate(missing.c_str(), 0x80000000, 3, 0x80, 1, &code, text, sizeof text), kQv32InvalidHandle);
  EXPECT_NE(code, 0);
  EXPECT_STRNE(text, "");
}

TEST(Qv32MmFile, MapsWholeFilesButNotEmptyOnes) {
  testsupport::TempDir dir;
  CQv32MmFile mapped;
  const unsigned char* view = mapped.Open(1, dir.write("a.txt", "hello").c_str(), nullptr, nullptr, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mapped.Size(nullptr), 5);
  EXPECT_EQ(std::memcmp(view, "hello", 5), 0);

  CQv32MmFile empty;
  EXPECT_EQ(empty.Open(1, dir.write("empty.txt", "").c_str(), nullptr, nullptr, 0), nullptr);
  EXPECT_LE(empty.Size(nullptr), 0);
}

TEST(Qv32Angle, DmsNeverShowsSixtySeconds) {
  struct Case {
    double degrees;
    short d, m;
    double s;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0.0},
      {30.5, 30, 30, 0.0},
      {10.0 + 59.0 / 60.0 + 59.999 / 3600.0, 11, 0, 0.0},
      {45.0 + 1.0 / 60.0 + 2.5 / 3600.0, 45, 1, 2.5},
  };
  for (const Case& c : cases) {
    const double radians = c.degrees * kPi / 180.0;
    CQv32Angle angle(radians, 0, 2);
    short d = -1, m = -1;
    double s = -1.0;
    angle.GetDms(d, m, s, 2);
    EXPECT_EQ(d, c.d) << c.degrees;
    EXPECT_EQ(m, c.m) << c.degrees;
    EXPECT_NEAR(s, c.s, 1e-9) << c.degrees;
    EXPECT_NEAR(angle.Deg(), c.degrees, 1e-12);
  }
}

TEST(Qv32TempDirectory, EndsWithSeparator) {
  char buffer[260] = {};
  Qv32TempDirectory(buffer, 259);
  const std::string folder = buffer;
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
}

}  // namespace
