#include "platform/fs/MemoryFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform::fs {
namespace {

// A library opens the name, empties it and writes by it, as a print engine does; what it
// wrote comes back whole, the second job's bytes only.
TEST(MemoryFile, WhatALibraryWritesByItsNameComesBackWhole) {
  const MemoryFile memory;
  ASSERT_EQ(memory.error(), "");
  std::ofstream(memory.name(), std::ios::binary | std::ios::trunc) << std::string(100000, 'a');
  std::ofstream(memory.name(), std::ios::binary | std::ios::trunc) << "%PDF-1.4 whole";
  std::string bytes;
  ASSERT_TRUE(memory.read(bytes));
  EXPECT_EQ(bytes, "%PDF-1.4 whole");
}

}  // namespace
}  // namespace platform::fs
