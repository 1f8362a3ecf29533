// The settings page's port utilities on two pseudo-terminals registered as COM1 and COM2.

#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"
#include "settings/SerialPortUtil.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::registry::Hive;

// Reduces the entries to their names in list order and checks on the way that each one is marked
// available.
std::vector<std::string> names(const std::vector<PortEntry>& entries) {
  std::vector<std::string> out;
  for (const PortEntry& entry : entries) {
    EXPECT_EQ(entry.available, 1);
    out.push_back(entry.name);
  }
  return out;
}

TEST(SerialPortUtil, ThePortAnotherProcessHoldsIsOpenAndNotListed) {
  testsupport::ScopedRegistry registry;
  testsupport::PtyPair com1;
  testsupport::PtyPair com2;
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com1.slavePath(), "COM1"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, platform::serial::kSerialCommKey, com2.slavePath(), "COM2"));

  const std::vector<PortEntry>* ports = nullptr;
  // A second argument of 1 probes the ports again; 0 returns the result of the last probe. The
  // list is handed out through the pointer, not copied into a vector of the test's own.
  ASSERT_EQ(EnumeratePorts(&ports, 1), 2);
  EXPECT_EQ(names(*ports), (std::vector<std::string>{"COM1", "COM2"}));
  EXPECT_EQ(CSerialPortUtil::IsOpen("COM2"), 0);

  // One pipe for each direction: the child reports through toParent whether it got the port, then
  // blocks on toChild so that it keeps holding it.
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it never returns into the test framework or runs the
  // parent's cleanup.
  if (child == 0) {
    platform::serial::Port held;
    const char opened = held.open("COM2", {}) ? 'y' : 'n';
    (void)::write(toParent[1], &opened, 1);
    char done;
    (void)::read(toChild[0], &done, 1);
    ::_exit(0);
  }
  char opened = 0;
  // Blocks until the child has tried to open COM2, so the checks below cannot run too early.
  ASSERT_EQ(::read(toParent[0], &opened, 1), 1);
  ASSERT_EQ(opened, 'y');

  EXPECT_EQ(CSerialPortUtil::IsOpen("COM2"), 1);
  EXPECT_EQ(CSerialPortUtil::IsOpen("COM1"), 0);
  EXPECT_EQ(CSerialPortUtil::IsOpen("COM5"), 1) << "no such port cannot be opened either";
  // COM2 is held by now, yet the count is still 2 because nothing was probed. The next call
  // refreshes and drops to 1.
  EXPECT_EQ(EnumeratePorts(&ports, 0), 2) << "without refresh the last probe is kept";
  EXPECT_EQ(EnumeratePorts(&ports, 1), 1);
  EXPECT_EQ(names(*ports), std::vector<std::string>{"COM1"});

  const char done = 'x';
  ASSERT_EQ(::write(toChild[1], &done, 1), 1);
  int status = 0;
  // Only after the child has exited is COM2 sure to be closed, so the last IsOpen has to come
  // after this wait.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(CSerialPortUtil::IsOpen("COM2"), 0);
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

}  // namespace
