// The simulator's file service without a line: frames in, replies out, the two folders on
// disk; ASCII bytes pass through to the ASCII engine.

#include "tools/instrument-simulator/FileService.h"

#include "maker/lkr106/Statuses.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace simulator {
namespace {

namespace lk = lkr106;

// Plays the PC's side of the file service: call() encodes a request, feeds it and decodes the
// reply, so that a test reads as a list of calls and statuses. The services of one test share its
// folders on disk and its request numbers; the next test starts with new ones.
class FileServiceTest : public ::testing::Test {
 protected:
  // Sends one request and gives the reply's status; rest gets what follows it.
  std::uint16_t call(FileService& service, std::uint8_t type, const std::string& payload, std::string* rest = nullptr,
                     std::uint8_t seq = 0) {
    // A sequence number of 0 means "take the next one". Tests pass a number of their own only to
    // send a request again, because the service takes a repeated number for the same request.
    const std::uint8_t s = seq != 0 ? seq : ++seq_;
    const Routed routed = service.feed(lk::encodeFrame(lk::Frame{s, type, payload}));
    lk::FrameDecoder decoder;
    for (char c : routed.out.bytes)
      if (decoder.feed(c) == lk::DecodeEvent::Frame) {
        std::uint16_t status = 0;
        // A reply's payload starts with the two-byte status; the call's own data follows from
        // offset 2.
        lk::getU16(decoder.frame().payload, 0, status);
        if (rest != nullptr) *rest = decoder.frame().payload.substr(2);
        return status;
      }
    // No whole frame came back, as after a garbled reply.
    return 0xFFFF;
  }
  std::string u16(std::uint16_t v) {
    std::string s;
    lk::putU16(s, v);
    return s;
  }
  // Adds the two folders to the keys a test gives, such as "cardSize" or "faults".
  nlohmann::json config(nlohmann::json extra = nlohmann::json::object()) {
    extra["card"] = card.path();
    extra["internal"] = internal.path();
    return extra;
  }

  // The folders behind the drives: card is A: and internal is C:.
  testsupport::TempDir card, internal;
  std::uint8_t seq_ = 0;
};

TEST(InstrumentNames, EightDotThreeAndTheTeskExtension) {
  // GBK names: "测量" (0xB2 0xE2 0xC1 0xBF), "乗" (0x81 0x5C, whose second byte is no backslash).
  for (const char* good : {"A", "ABCDEFGH.TXT", "JOB1.TESK", "job1.tesk", "A~1.CRF", "X.C", "\xB2\xE2\xC1\xBF.TXT",
                           "\x81\x5C.TXT", "\x81]\x81|.TXT"})
    EXPECT_TRUE(isInstrumentName(good)) << good;
  // A.TEXT is refused although JOB1.TESK passes, so four letters are not allowed in general. In
  // the last name the backslash follows a complete two-byte character, so it is a real separator,
  // unlike the 0x5C inside a character above.
  for (const char* bad : {"", ".", "..", "ABCDEFGHI.TXT", "A.TEXT", "A B.TXT", "A.B.C", "A\\B", "A:B", "x\ry", ".TXT",
                          "\xB2\xE2\\B"})
    EXPECT_FALSE(isInstrumentName(bad)) << bad;
}

TEST_F(FileServiceTest, BytesThatAreNoFrameGoToTheAsciiEngine) {
  FileService service(config());
  // The frame sits between two ASCII commands: both must come out joined and in order, with none
  // of the frame's bytes among them.
  const Routed routed = service.feed("CONF/182\r\n" + lk::encodeFrame(lk::Frame{1, lk::kConnect, "\x01"}) + "a\r\n");
  EXPECT_EQ(routed.asciiBytes, "CONF/182\r\na\r\n");
  EXPECT_FALSE(routed.out.bytes.empty());
}

TEST_F(FileServiceTest, NamesAreEightDotThreeAndCompareWithoutCase) {
  FileService service(config());
  // LONGFOLDER has ten characters, two more than a base name may have.
  EXPECT_EQ(call(service, lk::kMkDir, "A:\\LONGFOLDER"), lk::kBadName);
  EXPECT_EQ(call(service, lk::kMkDir, "A:\\DATA"), 0);
  EXPECT_EQ(call(service, lk::kMkDir, "A:\\data"), lk::kNameExists);
  std::string rest;
  EXPECT_EQ(call(service, lk::kOpen, u16(769) + "A:\\DATA\\LONGNAMES.TXT"), lk::kBadName);
  EXPECT_EQ(call(service, lk::kOpen, u16(769) + "A:\\DATA\\JOB1.TESK", &rest), 0);
  // The folder is set in small letters and the pattern below names no folder, so the file is found
  // only if both compare without case and the current folder is used. The entry still carries the
  // name as it was created.
  EXPECT_EQ(call(service, lk::kSetCurrDir, "a:\\data"), 0);
  EXPECT_EQ(call(service, lk::kStartList, "job1.tesk", &rest), 0);
  lk::WireEntry entry;
  ASSERT_TRUE(lk::decodeEntry(rest, entry));
  EXPECT_EQ(entry.base, "JOB1");
  EXPECT_EQ(entry.extension, "TESK");
}

TEST_F(FileServiceTest, APatternMayNameItsFolder) {
  // Folder names are GBK: "测量", and "乗" (0x81 0x5C) whose second byte is no separator.
  for (const std::string folder : {"CONF", "\xB2\xE2\xC1\xBF", "\x81\x5C"}) {
    SCOPED_TRACE(folder);
    std::filesystem::create_directories(internal.path() + "/" + folder);
    // CONFIG0.TLF is the file that CONFIG1.* must leave out.
    for (const char* name : {"CONFIG1.TLF", "CONFIG1._1", "CONFIG0.TLF"})
      std::filesystem::copy_file(internal.write("x", "x"), internal.path() + "/" + folder + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    FileService service(config());
    std::vector<std::string> names;
    std::string rest;
    // The first request carries the pattern, the following ones are empty and go on from there; a
    // status other than 0 ends the list.
    for (std::uint16_t s = call(service, lk::kStartList, "C:\\" + folder + "\\CONFIG1.*", &rest); s == 0;
         s = call(service, lk::kNextList, "", &rest)) {
      lk::WireEntry entry;
      ASSERT_TRUE(lk::decodeEntry(rest, entry));
      names.push_back(entry.base + "." + entry.extension);
    }
    // The dot put between base and extension adds one: the folder's "." and ".." entries read ".."
    // and "..." here. They come first, although the pattern does not match them.
    EXPECT_EQ(names, (std::vector<std::string>{"..", "...", "CONFIG1.TLF", "CONFIG1._1"}));
  }
  std::string rest;
  FileService service(config());
  EXPECT_EQ(call(service, lk::kStartList, "C:\\NONE\\*.*", &rest), lk::kNotFound);
}

TEST_F(FileServiceTest, ARepeatedRequestIsAnsweredAgainWithoutRunningTwice) {
  FileService service(config());
  std::string rest;
  ASSERT_EQ(call(service, lk::kOpen, u16(769) + "A:\\W.TXT", &rest), 0);
  std::uint16_t handle = 0;
  lk::getU16(rest, 0, handle);
  // One number for both writes makes the second a repeat. If it ran again, the file would hold
  // "hellohello".
  const std::uint8_t seq = ++seq_;
  EXPECT_EQ(call(service, lk::kWrite, u16(handle) + "hello", nullptr, seq), 0);
  EXPECT_EQ(call(service, lk::kWrite, u16(handle) + "hello", nullptr, seq), 0);
  EXPECT_EQ(call(service, lk::kClose, u16(handle)), 0);
  EXPECT_EQ(card.read("W.TXT"), "hello");
}

TEST_F(FileServiceTest, FreeSpaceAndANoRoomWrite) {
  card.write("OLD.DAT", std::string(600, 'x'));
  // 1000 bytes less the 600 of OLD.DAT leave 400 free, so the write of 450 below is refused.
  FileService service(config({{"cardSize", 1000}}));
  std::string rest;
  ASSERT_EQ(call(service, lk::kInquireDevice, "A:", &rest), 0);
  std::uint32_t free = 0;
  lk::getU32(rest, 0, free);
  EXPECT_EQ(free, 400u);
  ASSERT_EQ(call(service, lk::kOpen, u16(769) + "A:\\NEW.DAT", &rest), 0);
  std::uint16_t handle = 0;
  lk::getU16(rest, 0, handle);
  EXPECT_EQ(call(service, lk::kWrite, u16(handle) + std::string(450, 'y')), lk::kNoRoom);
}

// A full medium has no room for a new folder either; one with a byte free has.
TEST_F(FileServiceTest, AFullMediumRefusesANewFolder) {
  card.write("OLD.DAT", std::string(600, 'x'));
  FileService full(config({{"cardSize", 600}}));
  EXPECT_EQ(call(full, lk::kMkDir, "A:\\DATA"), lk::kNoRoom);
  EXPECT_FALSE(std::filesystem::exists(card.file("DATA")));
  // A new service counts what is already on the disk: 601 less 600 leaves one byte, which is
  // enough for a folder.
  FileService roomy(config({{"cardSize", 601}}));
  EXPECT_EQ(call(roomy, lk::kMkDir, "A:\\DATA"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(card.file("DATA")));
}

TEST_F(FileServiceTest, FaultsFirePerCallAfterTheCallsTheyLetPass) {
  card.write("A.TXT", "a");
  // "after" 1 lets one FIL_Medium pass, the second gets the given status, and the third is normal
  // again because a fault fires once.
  FileService service(config({{"faults",
                               {{{"call", "FIL_Medium"}, {"after", 1}, {"kind", "status"}, {"status", 3966}},
                                {{"call", "FIL_SetCurrDir"}, {"kind", "pullCard"}}}}}));
  EXPECT_EQ(call(service, lk::kMedium, "A:"), 0);
  EXPECT_EQ(call(service, lk::kMedium, "A:"), lk::kCardChanged);
  EXPECT_EQ(call(service, lk::kMedium, "A:"), 0);
  // The fault is spent with this call but its effect stays: A: has no card from here on, while C:
  // goes on answering.
  EXPECT_EQ(call(service, lk::kSetCurrDir, "A:\\"), lk::kNoCard);
  EXPECT_EQ(call(service, lk::kMedium, "A:"), lk::kNoCard);
  EXPECT_EQ(call(service, lk::kMedium, "C:"), 0);
  EXPECT_TRUE(service.state()["faults"].empty());
}

TEST_F(FileServiceTest, AGarbledReplyIsNoFrameAndAHangUpSendsNothing) {
  FileService service(config({{"faults", {{{"call", "FIL_Medium"}, {"kind", "garble"}},
                                          {{"call", "FIL_EndList"}, {"kind", "hangup"}}}}}));
  EXPECT_EQ(call(service, lk::kMedium, "A:"), 0xFFFF);
  // Fed directly, because call() gives only a status and would not show the hang-up flag.
  const Routed routed = service.feed(lk::encodeFrame(lk::Frame{++seq_, lk::kEndList, ""}));
  EXPECT_TRUE(routed.out.hangUp);
  EXPECT_TRUE(routed.out.bytes.empty());
}

}  // namespace
}  // namespace simulator
