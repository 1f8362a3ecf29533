/*
 * Feeds byte strings straight into ReceivePass and UploadPass, without a port or a thread, so
 * every split between reads is exact. Both keep unfinished bytes from one run to the next, and a
 * test plays successive reads by calling run again. A receive pass yields at most one record, so
 * an empty run stands for a pass without new bytes that fetches what is still waiting.
 */
#include "road-alignment/engine/RecordPasses.h"

#include <gtest/gtest.h>

#include <vector>

namespace halvo {
namespace {

// The length is given because the reply ends in a NUL byte, which a plain C string would lose.
const std::string kReply("?\r\n\0", 4);

TEST(ReceivePass, OneRecordPerPassAtTheMark) {
  ReceivePass pass;
  pass.setMark("$");
  PassResult r = pass.run("A,1$\r\nB,2$");
  EXPECT_EQ(r.record, "A,1");
  EXPECT_EQ(r.reply, "");
  r = pass.run("");
  EXPECT_EQ(r.record, "\r\nB,2");
  EXPECT_FALSE(pass.run("").record.has_value());
}

// Only "!" and "#" records are decoded, and then they gain a line end and lose the line break in
// front. "1+0" has no comma and stays as it is.
TEST(ReceivePass, StakeOutAndCrossSectionsAreDecodedOnlyWithAComma) {
  const struct {
    const char* mark;
    const char* bytes;
    const char* record;
  } cases[] = {
      {"!", "\r\n1+0,2,3!", "0.001,0.000,2,3\r\n"},
      {"#", "\n\r1+0,2#", "0.001,0.000,2\r\n"},
      {"!", "1+0!", "1+0"},
      {"&", "1+0,2&", "1+0,2"},
      {"$", "1+0,2$", "1+0,2"},
  };
  for (const auto& c : cases) {
    ReceivePass pass;
    pass.setMark(c.mark);
    EXPECT_EQ(pass.run(c.bytes).record, c.record) << c.bytes;
  }
}

// Of the five bytes only "AB" is kept: the NUL takes "C" and the mark with it, so the record stays
// open until "D$" completes it as "ABD".
TEST(ReceivePass, BytesAfterANulAreDropped) {
  ReceivePass pass;
  pass.setMark("$");
  EXPECT_FALSE(pass.run(std::string("AB\0C$", 5)).record.has_value());
  EXPECT_EQ(pass.run("D$").record, "ABD");
}

// Both forms of the finish get the reply, but the one closed by the mark is also handed out as a
// record.
TEST(ReceivePass, DownloadFinishWithAndWithoutItsMark) {
  ReceivePass unmarked;
  unmarked.setMark("!");
  PassResult r = unmarked.run("\r\nDownload Finish\r\n");
  EXPECT_FALSE(r.record.has_value());
  EXPECT_EQ(r.reply, kReply);
  EXPECT_FALSE(unmarked.run("X").record.has_value());

  ReceivePass marked;
  marked.setMark("!");
  r = marked.run("\r\nDownload Finish!\r\n");
  EXPECT_EQ(r.record, "\r\nDownload Finish");
  EXPECT_EQ(r.reply, kReply);
}

TEST(ReceivePass, RecordsWaitingAheadOfTheFinishAreNotLost) {
  ReceivePass pass;
  pass.setMark("&");
  std::vector<std::string> listed;
  PassResult r = pass.run("P1&P2&P3&Download Finish\r\n");
  int passes = 0;
  // The reply comes only when the records ahead of the finish have been handed out; the limit of
  // ten ends the loop should it never come.
  while (r.reply.empty() && ++passes < 10) {
    if (r.record) listed.push_back(*r.record);
    r = pass.run("");
  }
  // The pass that brings the reply may bring a record too, which the loop has not listed yet.
  if (r.record) listed.push_back(*r.record);
  EXPECT_EQ(listed, (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(r.reply, kReply);
}

// After a purge, bytes that go on from a record the purge cut are no record: they are
// dropped up to the next record boundary, and whole records alone are listed.
TEST(ReceivePass, TheTailOfARecordCutByAPurgeIsDropped) {
  // In the first row the purge ends in "5", inside a record, so "+0,5,3000,5000!" is dropped as
  // its tail and "2+0,3!" is the first whole record. Where the purge took nothing, "\r\nB" is
  // still intact and ",2$" completes it.
  const struct {
    const char* mark;
    const char* waiting;  // in the buffer before the purge
    const char* dropped;  // read off by the purge
    std::vector<std::string> arriving;
    std::vector<std::string> records;
  } cases[] = {
      {"!", "", "1+0,2,3!\r\n5", {"+0,5,3000,5000!\r\n2+0,3!"}, {"0.002,0.000,3\r\n"}},
      {"!", "", "1+0,2,3!\r\n5", {"+0,5,", "3000,5000!", "\r\n2+0,3!"}, {"0.002,0.000,3\r\n"}},
      {"$", "", "A,1$\r\nB", {",2\r\nC,3$"}, {"\r\nC,3"}},
      {"$", "\r\nB", ",2", {"\r\nC,3$"}, {"\r\nC,3"}},
      {"$", "A,1$\r\nB", ",2", {"\r\nC,3$"}, {"A,1", "\r\nC,3"}},
      {"$", "", "A,1$", {"\r\nC,3$"}, {"\r\nC,3"}},
      {"$", "", "A,1$\r", {"\nC,3$"}, {"\nC,3"}},
      {"$", "", "", {"C,3$"}, {"C,3"}},
      {"$", "\r\nB", "", {",2$"}, {"\r\nB,2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.waiting) + "|" + c.dropped);
    ReceivePass pass;
    pass.setMark(c.mark);
    std::vector<std::string> records;
    auto collect = [&](const std::string& bytes) {
      if (auto record = pass.run(bytes).record) records.push_back(*record);
    };
    collect(c.waiting);
    pass.dropped(c.dropped);
    for (const std::string& bytes : c.arriving) collect(bytes);
    // Each pass gives one record at most, so a few empty ones bring out what is left.
    for (int i = 0; i < 3; ++i) collect("");
    EXPECT_EQ(records, c.records);
  }
}

// A request split over two reads is answered once it is complete. The line end in the list is
// removed before the marks are put around the line, so "a,1\r\n" goes out as "$a,1$\r\n".
TEST(UploadPass, OneLinePerRequestThenFinishOnce) {
  UploadPass pass;
  pass.start({"a,1\r\n", "b,2", "c,3"});
  EXPECT_EQ(pass.run("Upload ", "$").reply, "");
  EXPECT_EQ(pass.run("Start\r\n", "$").reply, "$a,1$\r\n");
  EXPECT_EQ(pass.run("Upload Start", "$").reply, "$b,2$\r\n");
  EXPECT_EQ(pass.run("Upload Start", "$").reply, "$c,3$\r\nUpload Finish\r\n");
  EXPECT_EQ(pass.run("Upload Start", "$").reply, "");
}

TEST(UploadPass, EmptyListAnswersFinishAlone) {
  UploadPass pass;
  pass.start({});
  EXPECT_EQ(pass.run("Upload Start\r\n", "&").reply, "Upload Finish\r\n");
  EXPECT_EQ(pass.run("Upload Start\r\n", "&").reply, "");
}

// The start of a request at the end of long noise must be kept, since "art" completes it in the
// next read.
TEST(UploadPass, NoiseNeverPilesUpAndARequestAcrossReadsCounts) {
  UploadPass pass;
  pass.start({"x"});
  EXPECT_EQ(pass.run(std::string(100000, 'z') + "Upload St", "&").reply, "");
  EXPECT_EQ(pass.run("art", "&").reply, "&x&\r\nUpload Finish\r\n");
}

}  // namespace
}  // namespace halvo
