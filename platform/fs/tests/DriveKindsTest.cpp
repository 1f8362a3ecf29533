// Drive kinds from the mount table and serials from file-system UUIDs, on a test's table.

#include "platform/fs/DriveKinds.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::fs {
namespace {

// The table object is given both paths before the constructor body creates anything there; lookups
// start only in the test bodies, once the files exist.
class DriveKindsTest : public ::testing::Test {
 protected:
  DriveKindsTest() : table(dir.path() + "/mounts", dir.path() + "/by-uuid") {
    std::filesystem::create_directories(dir.path() + "/by-uuid");
    // Mounts nest here: /srv/jobs lies under / and /srv/jobs/local under /srv/jobs. Blanks
    // separate the fields, so the one in "usb stick" is written as \040.
    std::ofstream(dir.path() + "/mounts")
        << "/dev/sda1 / ext4 rw 0 0\n"
           "server:/jobs /srv/jobs nfs4 rw 0 0\n"
           "/dev/sr0 /media/cd iso9660 ro 0 0\n"
           "tmpfs /run/ram tmpfs rw 0 0\n"
           "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
           "/dev/sdc1 /srv/jobs/local ext4 rw 0 0\n";
    // The link's name is the UUID and its target ends in the device name, which ties 1A2B-3C4D to
    // /dev/sdb1.
    std::filesystem::create_symlink("../../sdb1", dir.path() + "/by-uuid/1A2B-3C4D");
    std::filesystem::create_symlink("../../sda1", dir.path() + "/by-uuid/3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  }
  // Must stay declared before table, whose initializer calls dir.path().
  testsupport::TempDir dir;
  ScopedMountTable table;
};

struct KindCase {
  const char* name;
  const char* folder;
  bool removable;
  DriveKind kind;
};

class DriveKindTableTest : public DriveKindsTest, public ::testing::WithParamInterface<KindCase> {};

// /srv/jobs/local/a lies under three mounts and takes Fixed from the longest, not Network from
// /srv/jobs. /srv/jobsx falls to /, as a mount point matches whole path components. /tmp/x is
// Removable by its flag alone.
TEST_P(DriveKindTableTest, TheClosestMountDecides) {
  const KindCase& c = GetParam();
  EXPECT_EQ(driveKind(Drive{'D', c.folder, c.removable}), c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DriveKindTableTest,
    ::testing::Values(KindCase{"Root", "/", false, DriveKind::Fixed}, KindCase{"Home", "/root", false, DriveKind::Fixed},
                      KindCase{"Network", "/srv/jobs/2026", false, DriveKind::Network},
                      KindCase{"FixedBelowNetwork", "/srv/jobs/local/a", false, DriveKind::Fixed},
                      KindCase{"NotAPrefixByName", "/srv/jobsx", false, DriveKind::Fixed},
                      KindCase{"CdRom", "/media/cd", false, DriveKind::CdRom},
                      KindCase{"RamDisk", "/run/ram/x", false, DriveKind::RamDisk},
                      KindCase{"RemovableEscapedBlank", "/media/usb stick", false, DriveKind::Removable},
                      KindCase{"MappedRemovable", "/tmp/x", true, DriveKind::Removable}),
    [](const auto& info) { return std::string(info.param.name); });

// The serial is found from folder to mount to device to UUID link; the last two devices have no
// link, hence no serial.
TEST_F(DriveKindsTest, SerialsComeFromTheUuidOfTheMountsDevice) {
  EXPECT_EQ(driveSerial(Drive{'E', "/media/usb stick/data", true}), 0x1A2B3C4Du);
  EXPECT_EQ(driveSerial(Drive{'C', "/root", false}), 0x3f2504e0u);
  EXPECT_EQ(driveSerial(Drive{'F', "/srv/jobs", false}), std::nullopt);
  EXPECT_EQ(driveSerial(Drive{'G', "/media/cd", false}), std::nullopt);
}

// Dashes are skipped, and fewer than eight digits give no serial: 12-14-zz has four before the z.
TEST(SerialFromUuidTest, FirstEightHexDigits) {
  EXPECT_EQ(serialFromUuid("1A2B-3C4D"), 0x1A2B3C4Du);
  EXPECT_EQ(serialFromUuid("12-14-zz"), std::nullopt);
  EXPECT_EQ(serialFromUuid(""), std::nullopt);
}

}  // namespace
}  // namespace platform::fs
