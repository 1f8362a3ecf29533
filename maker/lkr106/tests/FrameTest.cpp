// Every frame of the README built from its fields equals its hex fixture, decodes back to
// the same fields, and a damaged frame is reported as damaged.

#include "maker/lkr106/Frame.h"
#include "maker/lkr106/Payload.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace lkr106 {
namespace {

// Returns the two bytes as a string so that payloads can be put together with +: u16(450) is C2
// 01.
std::string u16(std::uint16_t v) {
  std::string s;
  putU16(s, v);
  return s;
}

std::string withStatus(std::uint16_t status, const std::string& rest = {}) { return replyPayload(status, rest); }

struct Case {
  // The key of the frame in the fixture file.
  const char* name;
  std::uint8_t seq;
  std::uint8_t type;
  std::string payload;
};

// The table of what each frame should contain, built from plain fields and independent of the hex
// file. Request and reply of a pair share their SEQ, and the reply's type has kReplyBit added.
std::vector<Case> readmeFrames() {
  WireEntry job;
  job.base = "JOB1";
  job.extension = "TESK";
  job.time = static_cast<std::uint16_t>((12 << 11) | (30 << 5) | 5);
  // Year since 1980, month and day share 16 bits: 22528 + 96 + 15 = 22639 for 15 March 2024.
  job.date = static_cast<std::uint16_t>(((2024 - 1980) << 9) | (3 << 5) | 15);
  job.size = 9;
  std::string free;
  // Goes out low byte first, as 00 00 10 00.
  putU32(free, 0x00100000);
  // The two renaming requests part their names with a NUL. They need the explicit lengths 11 (5 +
  // 1 + 5) and 5 (2 + 1 + 2), because a std::string made from the bare literal would end at the
  // NUL and lose the second name.
  return {
      {"connect.request", 1, kConnect, std::string(1, '\x01')},
      {"connect.reply", 1, kConnect | kReplyBit, withStatus(0)},
      {"instrument-name.request", 2, kInstrumentName, ""},
      {"instrument-name.reply", 2, kInstrumentName | kReplyBit, withStatus(0, "OstraE")},
      {"medium.request", 3, kMedium, "A:"},
      {"medium.reply", 3, kMedium | kReplyBit, withStatus(0)},
      {"inquire-device.request", 4, kInquireDevice, "A:"},
      {"inquire-device.reply", 4, kInquireDevice | kReplyBit, withStatus(0, free)},
      {"set-curr-dir.request", 5, kSetCurrDir, "A:\\DATA"},
      {"set-curr-dir.reply", 5, kSetCurrDir | kReplyBit, withStatus(0)},
      {"start-list.request", 6, kStartList, "*.*"},
      {"start-list.reply", 6, kStartList | kReplyBit, withStatus(0, encodeEntry(job))},
      {"next-list.request", 7, kNextList, ""},
      {"next-list.reply", 7, kNextList | kReplyBit, withStatus(3932)},
      {"end-list.request", 8, kEndList, ""},
      {"end-list.reply", 8, kEndList | kReplyBit, withStatus(0)},
      {"mkdir.request", 9, kMkDir, "NEW"},
      {"mkdir.reply", 9, kMkDir | kReplyBit, withStatus(0)},
      {"rmdir.request", 10, kRmDir, "NEW"},
      {"rmdir.reply", 10, kRmDir | kReplyBit, withStatus(0)},
      {"delete.request", 11, kDelete, "OLD.TXT"},
      {"delete.reply", 11, kDelete | kReplyBit, withStatus(0)},
      {"rename.request", 12, kRename, std::string("A.TXT\0B.TXT", 11)},
      {"rename.reply", 12, kRename | kReplyBit, withStatus(3978)},
      {"rendir.request", 13, kRenDir, std::string("D1\0D2", 5)},
      {"rendir.reply", 13, kRenDir | kReplyBit, withStatus(0)},
      {"open-read.request", 14, kOpen, u16(0) + "JOB1.TESK"},
      {"open-read.reply", 14, kOpen | kReplyBit, withStatus(0, u16(1))},
      {"read-short-last-block.request", 15, kRead, u16(1) + u16(450)},
      {"read-short-last-block.reply", 15, kRead | kReplyBit, withStatus(3924, "11+0001\r\n")},
      {"close-read.request", 16, kClose, u16(1)},
      {"close-read.reply", 16, kClose | kReplyBit, withStatus(0)},
      {"open-write.request", 17, kOpen, u16(769) + "UP.TXT"},
      {"open-write.reply", 17, kOpen | kReplyBit, withStatus(0, u16(2))},
      {"write.request", 18, kWrite, u16(2) + "hello"},
      {"write.reply", 18, kWrite | kReplyBit, withStatus(0)},
      {"close-write.request", 19, kClose, u16(2)},
      {"close-write.reply", 19, kClose | kReplyBit, withStatus(0)},
      {"disconnect.request", 20, kDisconnect, ""},
      {"disconnect.reply", 20, kDisconnect | kReplyBit, withStatus(0)},
  };
}

// 0x29B1 is the published check value of this CRC variant for the digits 1 to 9.
TEST(LinkorFrames, CrcIsCcittFalse) { EXPECT_EQ(crc16("123456789"), 0x29B1); }

TEST(LinkorFrames, EveryReadmeFrameEqualsItsFixtureAndDecodesBack) {
  const testing::NamedFrames fixtures = testing::loadFrames();
  // The one extra fixture is instrument-name.reply-bad-checksum, which has no row in the table.
  // With 20 pairs in the table the file must hold 41 frames, so a frame added on one side alone
  // fails here.
  ASSERT_EQ(fixtures.size(), readmeFrames().size() + 1) << "fixtures and table list the same frames";
  for (const Case& c : readmeFrames()) {
    const std::string fixture = testing::frameNamed(fixtures, c.name);
    ASSERT_FALSE(fixture.empty()) << c.name;
    EXPECT_EQ(encodeFrame(Frame{c.seq, c.type, c.payload}), fixture) << c.name;
    FrameDecoder decoder;
    DecodeEvent last = DecodeEvent::None;
    for (std::size_t i = 0; i < fixture.size(); ++i) {
      last = decoder.feed(fixture[i]);
      // The decoder may report nothing before the last byte; an earlier event would mean that it
      // misjudged the length.
      if (i + 1 < fixture.size()) EXPECT_EQ(last, DecodeEvent::None) << c.name << " byte " << i;
    }
    ASSERT_EQ(last, DecodeEvent::Frame) << c.name;
    EXPECT_EQ(decoder.frame().seq, c.seq);
    EXPECT_EQ(decoder.frame().type, c.type);
    EXPECT_EQ(decoder.frame().payload, c.payload) << c.name;
  }
}

TEST(LinkorFrames, DamagedFramesAreReportedAndTheNextFrameStillDecodes) {
  const testing::NamedFrames fixtures = testing::loadFrames();
  const std::string bad = testing::frameNamed(fixtures, "instrument-name.reply-bad-checksum");
  const std::string good = testing::frameNamed(fixtures, "instrument-name.reply");
  ASSERT_FALSE(bad.empty());
  // Bytes 3 and 4 hold the payload length, low byte first, so 01 02 reads as 0x0201 = 513, one
  // over the limit.
  std::string tooLong = good;
  tooLong[3] = '\x01';
  tooLong[4] = '\x02';  // 513 bytes
  struct Damage {
    const char* what;
    std::string bytes;
  };
  // The second case is cut off after the length field. The decoder therefore has to give up on the
  // length alone; if it waited for the 513 bytes, it would swallow the good frame behind it.
  for (const Damage& d : {Damage{"bad checksum", bad}, Damage{"length over 512", tooLong.substr(0, 5)}}) {
    FrameDecoder decoder;
    int damaged = 0, frames = 0;
    // Junk, a damaged frame and a good one arrive as one stream. The junk must not count as damage
    // of its own, and the decoder must find the next frame without being reset.
    for (char c : "junk" + d.bytes + good) {
      const DecodeEvent e = decoder.feed(c);
      // Adds the comparison's result, 1 or 0.
      damaged += e == DecodeEvent::Damaged;
      frames += e == DecodeEvent::Frame;
    }
    EXPECT_EQ(damaged, 1) << d.what;
    EXPECT_EQ(frames, 1) << d.what;
    EXPECT_EQ(decoder.frame().payload, withStatus(0, "OstraE")) << d.what;
  }
}

TEST(LinkorFrames, JunkAloneIsHeldUntilTheCallerGivesUp) {
  FrameDecoder decoder;
  EXPECT_FALSE(decoder.holdsBytes());
  // Bytes that start no frame raise no event, not even Damaged. Session::attempt depends on
  // holdsBytes here: it is what shortens the wait to the quiet gap and turns the result into
  // damage instead of silence.
  for (char c : std::string("\x54\x57\x56")) EXPECT_EQ(decoder.feed(c), DecodeEvent::None);
  EXPECT_TRUE(decoder.holdsBytes());
}

TEST(LinkorFrames, EntriesKeepTheirFieldsAndRefuseAWrongLength) {
  WireEntry e;
  // Fills all 8 bytes, so there is no padding to strip, while CRF below gets one blank that
  // decoding must take off again.
  e.base = "ABCDEFGH";
  e.extension = "CRF";
  e.attribute = 0x10;
  // The bytes of each number differ from one another, so a swapped order would show. The size also
  // has its top bit set, which would expose sign extension.
  e.time = 0x1234;
  e.date = 0x5678;
  e.size = 0xDEADBEEF;
  const std::string bytes = encodeEntry(e);
  ASSERT_EQ(bytes.size(), kEntryBytes);
  WireEntry back;
  ASSERT_TRUE(decodeEntry(bytes, back));
  EXPECT_EQ(back.base, "ABCDEFGH");
  EXPECT_EQ(back.extension, "CRF");
  EXPECT_EQ(back.attribute, 0x10);
  EXPECT_EQ(back.time, 0x1234);
  EXPECT_EQ(back.date, 0x5678);
  EXPECT_EQ(back.size, 0xDEADBEEFu);
  // One byte short, 20 instead of 21, is refused by the length check.
  EXPECT_FALSE(decodeEntry(bytes.substr(1), back));
}

}  // namespace
}  // namespace lkr106
