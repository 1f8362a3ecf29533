#pragma once
// A suite folder with Global/ulm.ini in a temporary folder, registered in a temporary
// registry, and the store's process-wide state reset around each test.

#include "settings/UlmIni.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

// The store keeps its loaded lists for the life of the process; tests start it afresh.
class UlmIniAccess : public CUlmIni {
 public:
  static void reset();
  static const std::string& path() { return m_csPath; }
  using CUlmIni::FillStringList;
  using CUlmIni::ParseItem;
};

// Header, three classes and their instruments: OstraB/D (Model 6, Model 8), Vint600/800 and Levra.
extern const char* const kBaseIni;

// The suite's settings with no instrument on its port (COM1), registered in the test's
// registry, for a program started in the test's process; the store reset around it.
class SuiteWithoutInstrument {
 public:
  SuiteWithoutInstrument();
  ~SuiteWithoutInstrument();
  SuiteWithoutInstrument(const SuiteWithoutInstrument&) = delete;
  SuiteWithoutInstrument& operator=(const SuiteWithoutInstrument&) = delete;

 private:
  testsupport::TempDir suite_;
};

class UlmIniTest : public ::testing::Test {
 protected:
  UlmIniTest();
  ~UlmIniTest() override;

  // Registers the shared folder and the suite folder in HKLM.
  void registerSuite();
  // Writes Global/ulm.ini with kBaseIni followed by extra.
  void writeIni(const std::string& extra = "");
  std::string iniPath() const { return suite_.path() + "/Global/ulm.ini"; }
  std::string value(const std::string& section, const std::string& key) const;
  void setValue(const std::string& section, const std::string& key, const std::string& value) const;

  testsupport::ScopedRegistry registry_;
  testsupport::TempDir suite_;
};
