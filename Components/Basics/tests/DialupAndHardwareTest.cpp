/*
 * Tests the dial-up classes against a replaced RAS service, and the serial port list and hardware
 * scan against a registry and pseudo terminals made for the test. FakeRas installs itself as the
 * process-wide backend, so objects such as CRasDevices get their data from its public vectors,
 * which a test fills before creating them. ScanComHW joins both sources into one list, which is
 * then saved to a byte image and loaded back.
 */
#include "Components/Basics/PCCommunicationHardware.h"
#include "Components/Basics/RasBackend.h"
#include "Components/Basics/RasDialup.h"

#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Only one instance can be in force at a time, since the constructor sets the global backend and
// the destructor resets it to null. The calls are recorded so that tests can check what reached
// the service.
class FakeRas : public IRasBackend {
 public:
  FakeRas() { SetRasBackend(this); }
  ~FakeRas() override { SetRasBackend(nullptr); }
  bool Installed() override { return true; }
  bool EnumDevices(std::vector<RasDevice>& out) override {
    out = devices;
    return devicesReadable;
  }
  bool EnumEntries(std::vector<std::string>& out) override {
    out = entries;
    return true;
  }
  // The handle is set even if dialResult is an error, which lets a test check that a failed dial
  // is still hung up.
  std::uint32_t Dial(const std::string& entry, std::uint64_t& handle) override {
    dialled.push_back(entry);
    handle = 7;
    return dialResult;
  }
  std::uint32_t HangUp(std::uint64_t handle) override {
    hungUp.push_back(handle);
    return kRasOk;
  }
  // The first two polls report a live connection and later ones an invalid handle, so a caller
  // waiting for the line to close comes to an end. The counter is not reset between connections.
  std::uint32_t ConnectStatus(std::uint64_t) override { return ++statusPolls < 3 ? kRasOk : kRasInvalidHandle; }
  std::string ErrorText(std::uint32_t result) override { return "RAS error " + std::to_string(result); }

  std::vector<RasDevice> devices;
  bool devicesReadable = true;
  std::vector<std::string> entries;
  std::uint32_t dialResult = kRasOk;
  std::vector<std::string> dialled;
  std::vector<std::uint64_t> hungUp;
  int statusPolls = 0;
};

// The clock is declared before the object that installs it, so on destruction it is uninstalled
// before it goes away.
class DialupTest : public ::testing::Test {
 protected:
  testsupport::ScopedRegistry registry_;
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scoped_{clock_};
  FakeRas ras_;
};

// Two numberings meet here: names are numbered from 1 within their type, device infos from 0 over
// the whole list. Modem B is therefore modem 2, and also device index 2 because the ISDN device
// sits between the modems.
TEST_F(DialupTest, ModemsAndAdaptersAreNumberedFromOneByType) {
  ras_.devices = {{"modem", "Modem A"}, {"isdn", "ISDN 1"}, {"modem", "Modem B"}};
  const CRasDevices devices;
  char name[129];
  EXPECT_EQ(devices.GetModemCount(), 2);
  EXPECT_EQ(devices.GetISDNCount(), 1);
  ASSERT_EQ(devices.GetModemName(1, name), 1);
  EXPECT_STREQ(name, "Modem A");
  ASSERT_EQ(devices.GetModemName(2, name), 1);
  EXPECT_STREQ(name, "Modem B");
  EXPECT_EQ(devices.GetModemName(3, name), 0);
  EXPECT_EQ(devices.GetModemName(0, name), 0);
  ASSERT_EQ(devices.GetISDNName(1, name), 1);
  EXPECT_STREQ(name, "ISDN 1");
  RASDEVINFO info;
  ASSERT_EQ(devices.GetRasDeviceInfo(0, &info), 1);
  EXPECT_STREQ(info.szDeviceName, "Modem A");
  EXPECT_EQ(devices.GetRasDeviceInfo(3, &info), 0);
  int index = -1;
  EXPECT_EQ(devices.GetRasDeviceIndex("Modem B", index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(devices.GetRasDeviceInfo("modem b", &info), 0) << "case matters";

  // The fake still fills in the devices but reports failure, so the result must be discarded and
  // not just checked for being empty.
  ras_.devicesReadable = false;
  const CRasDevices unread;
  EXPECT_EQ(unread.GetModemCount(), 0);
  EXPECT_EQ(unread.GetModemName(1, name), 0);
}

TEST_F(DialupTest, DialAndHangUp) {
  CRasServer none;
  EXPECT_FALSE(none.ConnectRAS());
  EXPECT_TRUE(ras_.dialled.empty()) << "an empty name never reaches the service";
  EXPECT_TRUE(none.DisconnectRAS());

  CRasServer server("Office");
  ASSERT_TRUE(server.ConnectRAS());
  EXPECT_FALSE(server.SetServerName("Other")) << "not while connected";
  EXPECT_TRUE(server.DisconnectRAS());
  EXPECT_EQ(ras_.hungUp, std::vector<std::uint64_t>{7});
  EXPECT_TRUE(server.SetServerName("Other"));

  // The fake hands out handle 7 along with the error. It has to be hung up too, which brings the
  // count from one to two.
  ras_.dialResult = kRasEntryNotFound;
  EXPECT_FALSE(server.ConnectRAS());
  char text[6];
  // The length 5 does not include the terminating zero, hence the buffer of 6; the longer message
  // is cut to five characters.
  server.GetLastRasError(text, 5);
  EXPECT_STREQ(text, "RAS e");
  EXPECT_EQ(ras_.hungUp.size(), 2u) << "a failed dial that left a handle hangs it up";
}

// Connection names are indexed from 0, unlike modem names: 1 gives the second entry and 2 is past
// the end.
TEST_F(DialupTest, EntriesByIndex) {
  ras_.entries = {"Office", "Site"};
  const CRasConnections connections;
  char name[257];
  EXPECT_EQ(connections.GetRasConnectionCount(), 2);
  ASSERT_EQ(connections.GetRasConnectionName(1, name), 1);
  EXPECT_STREQ(name, "Site");
  EXPECT_EQ(connections.GetRasConnectionName(2, name), 0);
}

TEST_F(DialupTest, ScanAppendsPortsDevicesEntriesAndTheTwoFixedOnes) {
  testsupport::PtyPair com1, com2;
  using namespace platform::registry;
  // COM2 is registered first on purpose, as the scan must list the ports sorted and not in the
  // order they were written.
  writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com2.slavePath(), "COM2");
  writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com1.slavePath(), "COM1");
  CPCCommunicationHardware hardware;
  hardware.ScanComHW();
  ASSERT_EQ(hardware.Entries().size(), 4u);
  EXPECT_EQ(hardware.Entries()[0].name, "COM1");
  EXPECT_EQ(hardware.Entries()[1].name, "COM2");
  EXPECT_EQ(hardware.Entries()[2].kind, 3);
  EXPECT_EQ(hardware.Entries()[3].name, "AccessRouter");
  // Entries start after 8 bytes, each with four bytes and a zero-terminated name. COM1 and COM2
  // take 9 bytes each and AccessRouter 17, which leaves 11 for the entry at index 2: 8 + 18 + 17 +
  // 11 = 54.
  ASSERT_EQ(hardware.getSize(), 54);
  std::vector<BYTE> image(54);
  hardware.SaveData(image.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data()) + 8, 9), std::string("\0\0\0\0COM1\0", 9));

  // A scan adds to the list without clearing it, so scanning the same object twice doubles the
  // entries.
  hardware.ScanComHW();
  EXPECT_EQ(hardware.Entries().size(), 8u);

  CPCCommunicationHardware loaded;
  ASSERT_TRUE(loaded.LoadData(image.data(), image.size()));
  EXPECT_EQ(loaded.Entries().size(), 4u);
  EXPECT_EQ(loaded.Entries()[3].kind, 4);
  // The cuts fall before the data, inside the first 8 bytes, inside the first entry and one byte
  // before the end.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{12}, std::size_t{53}})
    EXPECT_FALSE(loaded.LoadData(image.data(), cut)) << cut;
  EXPECT_EQ(loaded.Entries().size(), 4u) << "a refused image changes nothing";

  // Two ports, three devices, one entry and the two fixed ones make 8. Modems come before ISDN
  // devices, so ISDN 1 lands at index 4 and Office at 5.
  ras_.devices = {{"modem", "Modem A"}, {"modem", "Modem B"}, {"isdn", "ISDN 1"}};
  ras_.entries = {"Office"};
  CPCCommunicationHardware more;
  more.ScanComHW();
  ASSERT_EQ(more.Entries().size(), 8u);
  EXPECT_EQ(more.Entries()[2].name, "Modem A");
  EXPECT_EQ(more.Entries()[4].name, "ISDN 1");
  EXPECT_EQ(more.Entries()[5].kind, 2);
}

TEST(SerialPorts, SortedByLengthThenText) {
  std::vector<std::string> names;
  // Shorter names go first, which puts COM2 before COM10 where plain text order would not. The
  // second COM2 is dropped.
  for (const char* name : {"COM10", "COM2", "COM1", "COM2"}) CSerialPorts::InsertSorted(names, name);
  EXPECT_EQ(names, (std::vector<std::string>{"COM1", "COM2", "COM10"}));
  char buffer[261];
  EXPECT_FALSE(CSerialPorts::GetSerialPortName(0, nullptr));
  testsupport::ScopedRegistry registry;
  testsupport::PtyPair com1;
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  com1.slavePath(), "COM1");
  EXPECT_EQ(CSerialPorts::GetSerialPortCount(), 1);
  // With one port only index 0 has a name. Index 1 still returns true but gives an empty string,
  // so the return value alone does not prove that a port exists.
  EXPECT_TRUE(CSerialPorts::GetSerialPortName(1, buffer));
  EXPECT_STREQ(buffer, "");
}

}  // namespace
