// What the probe lists and what it leaves alone: only character devices are ports, and a
// probe leaves the line's settings (HUPCL) and modem lines as it found them.

#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/Probe.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform::serial {
namespace {

using platform::registry::Hive;

// Keeps the order of the listing, so comparing the result checks order as well as content.
std::vector<std::string> namesOf(const std::vector<PortInfo>& ports) {
  std::vector<std::string> names;
  for (const PortInfo& port : ports) names.push_back(port.name);
  return names;
}

class ProbeTest : public ::testing::Test {
 protected:
  // A failed ASSERT in here leaves just this helper, and the calling test runs on.
  void map(const std::string& device, const std::string& com) {
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSerialCommKey, device, com));
  }

  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
  testsupport::PtyPair cable_;
};

TEST_F(ProbeTest, OnlyCharacterDevicesAreListedOrOpened) {
  // An ordinary file under a device's name, as a shell redirection leaves behind when the adapter
  // is not plugged in.
  const std::string file = dir_.write("ttyUSB0", "left by cat > /dev/ttyUSB0\n");
  const std::string fifo = dir_.file("ttyUSB1");
  // A fifo is the harder case: opening one for reading or writing alone normally blocks until the
  // other end is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  map(cable_.slavePath(), "COM1");
  map(file, "COM2");
  map(fifo, "COM3");

  const std::vector<std::string> onlyThePort{"COM1"};
  EXPECT_EQ(namesOf(listPorts()), onlyThePort);
  EXPECT_EQ(namesOf(probe()), onlyThePort);
  EXPECT_TRUE(canOpen("COM1"));

  const struct {
    const char* name;
    std::string device;
  } notPorts[] = {{"COM2", file}, {"COM3", fifo}};
  for (const auto& c : notPorts) {
    EXPECT_FALSE(canOpen(c.name)) << c.name;
    Port port;
    const Status status = port.open(c.name, {});
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error, std::string(c.name) + ": " + c.device + " is not a serial device");
    EXPECT_FALSE(port.isOpen());
    std::size_t written = 0;
    // After the refused open the write has to fail too, so that no modem command ends up in the
    // file or the fifo.
    EXPECT_FALSE(port.write("ATZ\r", written));
  }
  // Shows that the attempts neither emptied the file nor added to it.
  EXPECT_EQ(dir_.read("ttyUSB0"), "left by cat > /dev/ttyUSB0\n");
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  // The name must still be a fifo, not a plain file put in its place.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A device without modem lines gives no value, and two such results compare equal, so the before
// and after check needs no special case.
std::optional<int> modemLines(int fd) {
  int bits = 0;
  if (::ioctl(fd, TIOCMGET, &bits) != 0) return std::nullopt;  // pseudo-terminals have none
  return bits;
}

TEST_F(ProbeTest, ProbingLeavesHupclAndModemLinesAsFound) {
  map(cable_.slavePath(), "COM1");
  // The test's own descriptor stays open throughout to read the settings before and after. It
  // takes no exclusive hold, so the probe must still list the port. O_NOCTTY keeps the device from
  // becoming the controlling terminal, and O_NONBLOCK keeps the open from waiting for a carrier.
  const int slave = ::open(cable_.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  // Both states are tried, since a probe that forced HUPCL one way would pass with the other.
  for (const bool hupcl : {true, false}) {
    termios tio{};
    ASSERT_EQ(::tcgetattr(slave, &tio), 0);
    tio.c_cflag = hupcl ? (tio.c_cflag | HUPCL) : (tio.c_cflag & ~tcflag_t{HUPCL});
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &tio), 0);
    const std::optional<int> linesBefore = modemLines(slave);

    EXPECT_EQ(namesOf(probe()), std::vector<std::string>{"COM1"});
    EXPECT_TRUE(canOpen("COM1"));

    termios after{};
    ASSERT_EQ(::tcgetattr(slave, &after), 0);
    EXPECT_EQ((after.c_cflag & HUPCL) != 0, hupcl) << "HUPCL " << (hupcl ? "set" : "clear") << " was changed";
    // Wider than the check above: speed, size and parity bits kept in c_cflag must be unchanged
    // too.
    EXPECT_EQ(after.c_cflag, tio.c_cflag);
    EXPECT_EQ(modemLines(slave), linesBefore);
  }
  ::close(slave);
}

}  // namespace
}  // namespace platform::serial
