/*
 * Splits the incoming byte stream between the upload instrument and the file service, and gathers
 * the replies of both in arrival order. feed() keeps unfinished frames in pending_, hands complete
 * ones that the instrument serves to handleFrame(), and sends the rest through forward(), which
 * may pass leftovers to the ASCII engine. A fault taken for a call replaces running it, and a mute
 * stops both paths for good. The transcripts of the other services are merged by counters of lines
 * already copied.
 */
#include "tools/instrument-simulator/UploadService.h"

#include "maker/lkr106/Payload.h"
#include "tools/instrument-simulator/CallFaults.h"
#include "tools/instrument-simulator/UploadInstrumentCodes.h"

namespace simulator {

namespace {

namespace lk = lkr106;
using nlohmann::json;
using upload_codes::kNotImplemented;

}  // namespace

// The instrument is handed files_, so files_ has to stay declared before it in the class. A
// "faults" value that is no array counts as no faults.
UploadService::UploadService(const json& upload, const json& files) : files_(files), instrument_(upload, files_) {
  faults_ = upload.contains("faults") && upload["faults"].is_array() ? upload["faults"] : json::array();
}

json UploadService::state() const {
  json s = instrument_.state();
  s["faults"] = faults_;
  if (muted_) s["muted"] = true;
  s["fileService"] = files_.state();
  return s;
}

EngineOutput UploadService::feed(const std::string& bytes) {
  EngineOutput out;
  pending_ += bytes;
  // Whole frames of this service's codes are answered here; everything else, in order, goes on.
  std::string passOn;
  std::size_t at = 0;
  while (at < pending_.size()) {
    if (pending_[at] != '\x01' || pending_.size() - at < 5) {
      if (pending_[at] == '\x01') break;  // a frame begun: wait for its header
      passOn += pending_[at++];
      continue;
    }
    // The length is little-endian at offsets 3 and 4: bytes 0x04 0x01 give 260, and with 5 header
    // and 2 trailing bytes the frame spans 267.
    const std::size_t length = static_cast<unsigned char>(pending_[at + 3]) |
                               (static_cast<std::size_t>(static_cast<unsigned char>(pending_[at + 4])) << 8);
    const std::size_t whole = 5 + length + 2;
    // Tested before waiting for the rest, so a stray start byte cannot hold the stream up for a
    // huge length. Only that byte is passed on; the scan resumes at the next one.
    if (length > 512) {
      passOn += pending_[at++];
      continue;
    }
    if (pending_.size() - at < whole) break;
    lk::FrameDecoder decoder;
    lk::DecodeEvent event = lk::DecodeEvent::None;
    // Only the event of the last byte counts: the frame must be complete exactly where its length
    // says.
    for (std::size_t i = 0; i < whole; ++i) event = decoder.feed(pending_[at + i]);
    if (event == lk::DecodeEvent::Frame && UploadInstrument::serves(decoder.frame().type)) {
      // What came before this frame is forwarded first, so replies and transcript lines keep the
      // order of the input.
      forward(passOn, out);
      passOn.clear();
      out.bytes += handleFrame(decoder.frame());
    } else {
      passOn.append(pending_, at, whole);
    }
    at += whole;
  }
  // An unfinished frame stays at the front for the next feed().
  pending_.erase(0, at);
  forward(passOn, out);
  return out;
}

void UploadService::forward(const std::string& bytes, EngineOutput& out) {
  if (bytes.empty() || muted_) return;
  Routed routed = files_.feed(bytes);
  out.bytes += routed.out.bytes;
  out.hangUp = out.hangUp || routed.out.hangUp;
  const auto& lines = files_.transcript();
  // The file service's transcript keeps growing; the counter ensures each line is copied once.
  for (; filesLogged_ < lines.size(); ++filesLogged_) transcript_.push_back(lines[filesLogged_]);
  if (ascii_ && !routed.asciiBytes.empty()) {
    const EngineOutput answer = ascii_->feed(routed.asciiBytes);
    out.bytes += answer.bytes;
    out.hangUp = out.hangUp || answer.hangUp;
    const auto& asciiLines = ascii_->transcript();
    for (; asciiLogged_ < asciiLines.size(); ++asciiLogged_) transcript_.push_back(asciiLines[asciiLogged_]);
  }
}

void UploadService::answerAscii(const json& scenario) { ascii_ = std::make_unique<Engine>(scenario); }

json UploadService::asciiState() const { return ascii_ ? ascii_->state() : json(); }

std::string UploadService::handleFrame(const lk::Frame& request) {
  const std::string call = UploadInstrument::callName(request.type, request.payload);
  transcript_.push_back("PC: " + call + " #" + std::to_string(request.seq));
  if (muted_) return {};
  // A repeat of the last answered request gets the stored reply without running again, so a resent
  // define does not take a second slot. The payload is not compared. A silenced call is not
  // stored, so its retry is handled afresh.
  if (haveLast_ && request.seq == lastSeq_ && request.type == lastType_) return lastReply_;
  std::string rest;
  std::uint16_t status = 0;
  const std::optional<json> fault = takeCallFault(faults_, call);
  if (fault) {
    const std::string kind = fault->value("kind", std::string("status"));
    transcript_.push_back("FAULT: " + call + " " + kind);
    if (kind == "silence") return {};
    if (kind == "mute") {
      muted_ = true;
      return {};
    }
    status = fault->value("status", kNotImplemented);
  } else {
    try {
      status = instrument_.run(request.type, request.payload, rest);
    } catch (const json::exception& e) {
      // A scenario value of the wrong kind: the call is refused, the simulator goes on.
      transcript_.push_back("ERROR: " + call + " " + e.what());
      // Drops reply data written before the exception, so the refusal carries none.
      rest.clear();
      status = kNotImplemented;
    }
  }
  transcript_.push_back("IN: " + call + " " + std::to_string(status));
  std::string reply = lk::encodeFrame(
      lk::Frame{request.seq, static_cast<std::uint8_t>(request.type | lk::kReplyBit), lk::replyPayload(status, rest)});
  haveLast_ = true;
  lastSeq_ = request.seq;
  lastType_ = request.type;
  lastReply_ = reply;
  return reply;
}

}  // namespace simulator
