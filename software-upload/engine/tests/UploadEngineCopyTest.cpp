// Copies between the PC and the instrument's file system against the simulator's file
// service on a pseudo-terminal.

#include "software-upload/engine/UploadEngine.h"

#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "maker/loadix107/Loadix107.h"
#include "platform/fs/AtomicSave.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace upload {
namespace {

std::string readAll(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::readFile(path, bytes)) << path;
  return bytes;
}

// The pattern repeats every 26 bytes, which does not divide the block size of 450: the second
// block starts at 450 % 26 = 8, the letter I, so a repeated, swapped or dropped block changes the
// contents compared.
std::string bytesOf(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>('A' + i % 26);
  return bytes;
}

// Each test calls start first, since neither the peer nor the connection exists before it. The
// engine then works over the connection that start opened in the library; no test here calls the
// engine's own Connect.
class UploadEngineCopy : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this method, so the test body still runs after it. The card holds
  // 1 MiB unless a test asks for less.
  void start(nlohmann::json faults = nlohmann::json::array(), std::uint32_t cardSize = 1u << 20) {
    std::filesystem::create_directories(card.path() + "/DATA");
    std::filesystem::create_directories(internal.path() + "/CONF");
    peer = std::make_unique<simulator::testing::InstrumentPeer>(nlohmann::json::object(), nlohmann::json{{"card", card.path()},
                                                                      {"internal", internal.path()},
                                                                      {"cardSize", cardSize},
                                                                      {"faults", faults}});
    // Ties the pseudo-terminal to COM3. The open call below names that port as 2, counting from
    // zero, while the engine's parameters name it as 3; all of them have to agree.
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer->slavePath(), "COM3");
    ASSERT_EQ(loadix107::COM_Init(), 0);
    loadix107::COM_BAUD_RATE baud = loadix107::COM_BAUD_9600;
    ASSERT_EQ(loadix107::COM_OpenConnection(2, baud, 1), 0);
    engine.SetUploadParameters(3, 9600, 1, "");
  }
  // gtest runs this before it destroys the fixture's members, so the port is closed while the peer
  // still exists. The peer in turn goes before the directories it serves, as members are destroyed
  // in reverse order.
  void TearDown() override {
    loadix107::COM_CloseConnection();
    loadix107::COM_End();
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir pc, card, internal;
  platform::prompt::ScriptedPrompt prompt;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
  CUploadEngine engine{1, false};
};

TEST_F(UploadEngineCopy, FilesGoInBlocksOf450WithAShortLastOne) {
  start();
  // 900 bytes are exactly two blocks, so no empty third write may follow; 901 are 450 + 450 + 1
  // and need three.
  for (const auto& [size, blocks] : std::vector<std::pair<std::size_t, int>>{{900, 2}, {901, 3}}) {
    const std::string name = "P" + std::to_string(size) + ".PAR";
    const std::string source = pc.write(name, bytesOf(size));
    const int writesBefore = peer->count("FIL_Write");
    EXPECT_EQ(engine.CopyFileToInstrument(source, "C:\\CONF"), 1) << size;
    EXPECT_EQ(peer->count("FIL_Write") - writesBefore, blocks) << size;
    EXPECT_EQ(readAll(internal.path() + "/CONF/" + name), bytesOf(size)) << size;
  }
}

TEST_F(UploadEngineCopy, AnEmptyFileIsCopiedWithoutTouchingTheInstrument) {
  start();
  const std::size_t callsBefore = peer->transcript().size();
  // The result 1 does not mean that a file now exists on the instrument: no call reaches it, not
  // even one to create an empty file.
  EXPECT_EQ(engine.CopyFileToInstrument(pc.write("EMPTY.PAR", ""), "C:\\CONF"), 1);
  EXPECT_EQ(peer->transcript().size(), callsBefore);
}

TEST_F(UploadEngineCopy, ATargetPathIsUsedUnchanged) {
  start();
  // The target names a file, so the source's name local.bin is dropped; with a folder such as
  // C:\CONF the engine adds the source's name.
  EXPECT_EQ(engine.CopyFileToInstrument(pc.write("local.bin", "table"), "C:\\CONF\\CONFIG1.TLF"), 1);
  EXPECT_EQ(readAll(internal.path() + "/CONF/CONFIG1.TLF"), "table");
}

TEST_F(UploadEngineCopy, ACardTargetChecksTheCardsFreeBytes) {
  start(nlohmann::json::array(), 600);
  const std::string source = pc.write("PARAM1.PAR", bytesOf(900));
  EXPECT_EQ(engine.CopyFileToInstrument(source, "A:\\DATA"), 0);
  EXPECT_EQ(peer->count("FIL_Open"), 0);
  EXPECT_FALSE(std::filesystem::exists(card.path() + "/DATA/PARAM1.PAR"));
  EXPECT_EQ(engine.CopyFileToInstrument(source, "C:\\CONF"), 1);
}

TEST_F(UploadEngineCopy, ACardPulledMidCopyReportsTheFileLeftBehind) {
  // 1000 bytes take writes of 450, 450 and 100, so a fault after the first write strikes when part
  // of the file is already on the card.
  start(nlohmann::json::array({{{"call", "FIL_Write"}, {"after", 1}, {"kind", "pullCard"}}}));
  EXPECT_EQ(engine.CopyFileToInstrument(pc.write("PARAM1.PAR", bytesOf(1000)), "A:\\DATA"), 0);
  // The part written cannot be deleted from a card that is gone, so the engine keeps its path for
  // the caller and names it in one message.
  EXPECT_EQ(engine.incompleteInstrumentFile(), "A:\\DATA\\PARAM1.PAR");
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("A:\\DATA\\PARAM1.PAR"), std::string::npos);
}

TEST_F(UploadEngineCopy, AFailedWriteDeletesTheIncompleteFileSilently) {
  // Here the instrument still answers after the failed write, so the engine can delete the part
  // already written and has nothing left behind to report.
  start(nlohmann::json::array({{{"call", "FIL_Write"}, {"after", 1}, {"kind", "status"}, {"status", 3928}}}));
  EXPECT_EQ(engine.CopyFileToInstrument(pc.write("PARAM1.PAR", bytesOf(1000)), "C:\\CONF"), 0);
  EXPECT_FALSE(std::filesystem::exists(internal.path() + "/CONF/PARAM1.PAR"));
  EXPECT_TRUE(engine.incompleteInstrumentFile().empty());
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(UploadEngineCopy, CopyingBackLeavesExactlyTheInstrumentsBytes) {
  start();
  std::ofstream(internal.path() + "/CONF/PARAMDNL.PAR", std::ios::binary) << bytesOf(450);
  // The old target is longer than the new contents: writing over it in place would leave 1550 old
  // bytes after the 450 new ones.
  const std::string target = pc.write("PARAMDNL.PAR", bytesOf(2000));
  EXPECT_TRUE(engine.CopyFileFromInstrument("C:\\CONF\\PARAMDNL.PAR", target));
  EXPECT_EQ(readAll(target), bytesOf(450));
  std::filesystem::create_directories(pc.path() + "/back");
  EXPECT_TRUE(engine.CopyFileFromInstrument("C:\\CONF\\PARAMDNL.PAR", pc.path() + "/back/"));
  EXPECT_EQ(readAll(pc.path() + "/back/PARAMDNL.PAR"), bytesOf(450));
  // The instrument's GBK names, "测量" and "乗" (0x81 0x5C, no separator), become UTF-8 names in a
  // Chinese folder; "涓乗" (0xE4 0xB8 0x81 0x5C) is searched as GBK though its first three bytes
  // would be UTF-8.
  std::filesystem::create_directories(pc.path() + "/测站");
  // In the last two names the byte 0x5C is the second half of a character. A bytewise search for
  // the last backslash would cut the name there and leave only .PAR.
  for (const auto& [instrument, pcName] : {std::pair<std::string, std::string>{"\xB2\xE2\xC1\xBF.PAR", "测量.PAR"},
                                           std::pair<std::string, std::string>{"\x81\x5C.PAR", "乗.PAR"},
                                           std::pair<std::string, std::string>{"\xE4\xB8\x81\x5C.PAR", "涓乗.PAR"}}) {
    std::ofstream(internal.path() + "/CONF/" + instrument, std::ios::binary) << bytesOf(450);
    EXPECT_TRUE(engine.CopyFileFromInstrument("C:\\CONF\\" + instrument, pc.path() + "/测站/")) << pcName;
    EXPECT_EQ(readAll(pc.path() + "/测站/" + pcName), bytesOf(450)) << pcName;
  }
}

TEST_F(UploadEngineCopy, AFailedCopyBackLeavesTheOldFile) {
  // The fault comes after one read, so part of the new contents may already have arrived when the
  // copy fails; the target must still be untouched.
  start(nlohmann::json::array({{{"call", "FIL_Read"}, {"after", 1}, {"kind", "status"}, {"status", 3920}}}));
  std::ofstream(internal.path() + "/CONF/PARAMDNL.PAR", std::ios::binary) << bytesOf(1000);
  const std::string target = pc.write("PARAMDNL.PAR", "old contents");
  EXPECT_FALSE(engine.CopyFileFromInstrument("C:\\CONF\\PARAMDNL.PAR", target));
  EXPECT_EQ(readAll(target), "old contents");
  EXPECT_FALSE(engine.CopyFileFromInstrument("C:\\CONF\\MISSING.PAR", target));
  EXPECT_EQ(readAll(target), "old contents");
}

// A file the instrument lists as larger than a copy back may hold is refused by its listed
// size, with its reason, before the instrument is asked to open it: the serial line would
// carry all of it only to have it refused. (The instrument's file is sparse.)
TEST_F(UploadEngineCopy, AFileListedLargerThanACopyBackMayHoldIsRefusedBeforeTheInstrumentOpensIt) {
  start();
  const std::string big = internal.path() + "/CONF/BIG.PAR";
  std::ofstream(big, std::ios::binary).close();
  // 64 << 20 is 67108864, the limit the message names, so this is the smallest size refused.
  // resize_file needs an existing file, which is why an empty one is created first.
  std::filesystem::resize_file(big, (std::uintmax_t{64} << 20) + 1);
  const std::string target = pc.write("BIG.PAR", "old contents");
  EXPECT_FALSE(engine.CopyFileFromInstrument("C:\\CONF\\BIG.PAR", target));
  EXPECT_EQ(engine.pcCopyError(), "C:\\CONF\\BIG.PAR: larger than the 67108864 bytes such a file may hold");
  EXPECT_EQ(peer->count("FIL_Open"), 0);
  EXPECT_EQ(peer->count("FIL_Read"), 0);
  EXPECT_EQ(readAll(target), "old contents");
}

}  // namespace
}  // namespace upload
