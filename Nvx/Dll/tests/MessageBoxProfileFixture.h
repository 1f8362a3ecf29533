#pragma once
// The message box tests' library profile: a fresh Nvx220.INI in a temporary folder for each
// test, read back with crudini, a reader of our own choosing.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

class MessageBoxProfileFixture : public ::testing::Test {
 protected:
  void SetUp() override { NvxSetProfilePath(profile()); }
  void TearDown() override { NvxSetProfilePath(""); }
  std::string profile() const { return scratch.file("Nvx220.INI"); }
  std::string crudini(const std::string& section, const std::string& key) const {
    return commandOutput("crudini --get '" + profile() + "' '" + section + "' '" + key + "' 2>&1");
  }
  testsupport::TempDir scratch;
};
