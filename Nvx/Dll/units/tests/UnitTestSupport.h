#pragma once
// A library INI file of its own for each test, and the default unit objects put back to
// "not chosen", so tests of stored choices do not see each other's.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/units/NvxUnitSettings.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

class UnitProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch_.file("Nvx220.INI"));
    ResetDefaults();
  }
  void TearDown() override {
    ResetDefaults();
    NvxSetProfilePath("");
  }
  static void ResetDefaults() {
    CNvxUnitSettingsAngle::Default().Unit(NVX_UNIT_NOT_CHOSEN);
    CNvxUnitSettingsAngleLatLon::Default().Unit(NVX_UNIT_NOT_CHOSEN);
    CNvxUnitSettingsDistance::Default().Unit(NVX_UNIT_NOT_CHOSEN);
  }
  static long Stored(const char* section, const char* entry) {
    return static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, entry, -1));
  }
  static long StoredAngle(const char* section) {
    return Stored(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber());
  }
  static CString StoredAngleText(const char* section) {
    return CNvxProfileEntries::ReadNvxProfileString(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatString(),
                                                    "(none)");
  }
  static void StoreAngle(const char* section, int unit) {
    CNvxProfileEntries::WriteNvxProfileInt(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber(), unit);
  }

  testsupport::TempDir scratch_;
};
