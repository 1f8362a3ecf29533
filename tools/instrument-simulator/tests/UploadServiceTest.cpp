// The upload personality: its own requests answered from the scenario, the rest handed on to
// the file service, faults per call, a repeated request answered again without running twice.

#include "tools/instrument-simulator/UploadService.h"

#include "maker/lkr106/Frame.h"
#include "maker/lkr106/Payload.h"
#include "maker/loadix107/Requests.h"

#include <gtest/gtest.h>

namespace simulator {
namespace {

namespace lk = lkr106;

std::string request(std::uint8_t seq, std::uint8_t type, const std::string& payload = {}) {
  return lk::encodeFrame(lk::Frame{seq, type, payload});
}

// The one frame in bytes.
lk::Frame replyOf(const std::string& bytes) {
  // Stops at the first whole frame. With none, the failure is recorded and an empty frame
  // returned, so the test runs on; a fatal ASSERT cannot be used in a function that returns a
  // value.
  lk::FrameDecoder decoder;
  for (char c : bytes) {
    if (decoder.feed(c) == lk::DecodeEvent::Frame) return decoder.frame();
  }
  ADD_FAILURE() << "no frame in " << bytes.size() << " bytes";
  return {};
}

std::uint16_t statusOf(const lk::Frame& frame) {
  // Starts at a value other than 0, so that a status which was not read does not look like
  // success.
  std::uint16_t status = 0xFFFF;
  lk::getU16(frame.payload, 0, status);
  return status;
}

// The instrument most tests here start from: one program in slot 3, and a fault that swallows the
// first COM_Local. Each service uses up its own fault, so the order of the tests does not matter.
const nlohmann::json kUpload = {
    {"version", {2, 20, 7}},
    {"programs", {{{"slot", 3}, {"name", "APP1"}, {"major", 2}, {"minor", 10}}}},
    {"faults", {{{"call", "COM_Local"}, {"kind", "silence"}}}}};

TEST(UploadService, AnswersTheVersionFromTheScenario) {
  UploadService service(kUpload, nlohmann::json::object());
  const lk::Frame reply = replyOf(service.feed(request(1, loadix107::kGetSwVersion)).bytes);
  EXPECT_EQ(reply.type, loadix107::kGetSwVersion | lk::kReplyBit);
  EXPECT_EQ(reply.seq, 1);
  // Status 0, then 2, 20 and 7 as two-byte numbers, low byte first (20 is 0x14 0x00). The length 6
  // is given because the text holds zero bytes.
  EXPECT_EQ(reply.payload, lk::replyPayload(0, std::string("\x02\x00\x14\x00\x07\x00", 6)));
}

TEST(UploadService, HandsTheConnectionToTheFileService) {
  UploadService service(kUpload, nlohmann::json{{"name", "OstraF"}});
  const lk::Frame reply = replyOf(service.feed(request(1, lk::kInstrumentName)).bytes);
  EXPECT_EQ(reply.payload, lk::replyPayload(0, "OstraF"));
  EXPECT_EQ(service.transcript().front(), "PC: CSV_GetInstrumentName #1");
}

TEST(UploadService, ARepeatedDeletionRunsOnce) {
  UploadService service(kUpload, nlohmann::json::object());
  // Handle 4, low byte first, names the program in slot 3: the handle is one above the slot.
  const std::string handle("\x04\x00", 2);
  EXPECT_EQ(statusOf(replyOf(service.feed(request(5, loadix107::kDelPrgm, handle)).bytes)), 0);
  // The same number 5 gets the first answer again. Had the deletion run twice, it would have given
  // 2051, as the new request 6 does once the program is gone.
  EXPECT_EQ(statusOf(replyOf(service.feed(request(5, loadix107::kDelPrgm, handle)).bytes)), 0);
  EXPECT_TRUE(service.state()["programs"].empty());
  EXPECT_EQ(statusOf(replyOf(service.feed(request(6, loadix107::kDelPrgm, handle)).bytes)), 2051);
}

TEST(UploadService, ASilenceFaultAnswersNothingOnce) {
  UploadService service(kUpload, nlohmann::json::object());
  EXPECT_TRUE(service.feed(request(1, loadix107::kLocalMode)).bytes.empty());
  // A new number, so this is a second call and not a repeat of the unanswered one; the fault is
  // used up and the mode is set.
  EXPECT_EQ(statusOf(replyOf(service.feed(request(2, loadix107::kLocalMode)).bytes)), 0);
  EXPECT_EQ(service.state()["localMode"], true);
}

TEST(UploadService, AFrameSplitAcrossReadsIsAnsweredWhenWhole) {
  UploadService service(kUpload, nlohmann::json::object());
  const std::string bytes = request(1, loadix107::kGetBaudRate);
  // Three bytes are no whole frame: the service keeps them without answering and completes the
  // frame with the next feed.
  EXPECT_TRUE(service.feed(bytes.substr(0, 3)).bytes.empty());
  const lk::Frame reply = replyOf(service.feed(bytes.substr(3)).bytes);
  EXPECT_EQ(reply.payload, lk::replyPayload(0, std::string(1, '\x02')));
}

TEST(UploadService, AScenarioValueOfTheWrongKindRefusesTheCallAndTheServiceGoesOn) {
  // The gear version is given as text, which the call cannot use. It is refused with 3081 and
  // logged as an error right after its request, and the next call is answered as usual.
  UploadService service(nlohmann::json{{"gear", "one"}}, nlohmann::json::object());
  EXPECT_EQ(statusOf(replyOf(service.feed(request(1, loadix107::kGetGearVersion)).bytes)), 3081);
  EXPECT_EQ(service.transcript().at(1).rfind("ERROR: MOT_GetGearVersion", 0), 0u);
  EXPECT_EQ(statusOf(replyOf(service.feed(request(2, loadix107::kLocalMode)).bytes)), 0);
}

TEST(UploadService, CallsSharingARequestAreLoggedByTheirOwnNames) {
  UploadService service(nlohmann::json{{"krex", {{"version", {1, 0, 0}}}}}, nlohmann::json::object());
  // The first payload byte decides the name in the transcript: the unit for a loader open, the
  // form bits for a transfer open.
  std::string open(1, static_cast<char>(loadix107::kKrexaUnit));
  lk::putU16(open, 0);
  EXPECT_EQ(statusOf(replyOf(service.feed(request(1, loadix107::kLoaderOpen, open)).bytes)), 0);
  std::string text(1, static_cast<char>(loadix107::kTextForm | loadix107::kApplicationForm));
  // The refusal does not matter here: the call is logged under its own name all the same. It
  // stands at index 2, as the first call left two lines.
  EXPECT_NE(statusOf(replyOf(service.feed(request(2, loadix107::kOpenTransfer, text)).bytes)), 0);
  EXPECT_EQ(service.transcript().at(0), "PC: Krexa_SLDR_OpenTransfer #1");
  EXPECT_EQ(service.transcript().at(2), "PC: LDR_OpenTransfer_TXT_Fx #2");
}

}  // namespace
}  // namespace simulator
