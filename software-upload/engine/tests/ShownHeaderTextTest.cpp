// What the lists show of a header's text: GBK characters as they read, every byte that is no
// GBK text as "\xNN", so two names that differ only there never read alike.

#include "software-upload/engine/ShownHeaderText.h"

#include <gtest/gtest.h>

namespace upload {
namespace {

TEST(ShownHeaderText, BytesThatAreNoGbkTextReadAsTheirNumbers) {
  const struct {
    std::string gbk;
    std::string shown;
  } cases[] = {
      {"ENGLISH", "ENGLISH"},
      {"\xB2\xE2\xC1\xBF", "测量"},
      {"BAD\xFF\x80X", "BAD\\xFF€X"},
      {"\xB2", "\\xB2"},                      // a lead byte at the end
      {"\x81\x20X", "\\x81 X"},               // a lead byte whose next byte is no trail byte
      {"\x81\x5C", "乗"},                     // a trail byte of 0x5C is part of its character
      {std::string("A\0B", 3), "A\\x00B"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownHeaderText(c.gbk), c.shown) << c.shown;
  EXPECT_NE(ShownHeaderText("N\xFF"), ShownHeaderText("N\xFE")) << "two such names never read alike";
}

}  // namespace
}  // namespace upload
