/*
 * Plays the scenario's sessions one by one and returns what to send instead of sending it. start()
 * queues a whole download or the first upload request, feed() gathers the PC's bytes into lines
 * for onPcLine(), and tick() moves an upload on when the PC stays silent. waiting_ decides what a
 * line from the PC means. Outgoing bytes pass through sendWithFault(), which logs and may damage
 * them. Time comes from tick() alone, so a request counts its wait from the last tick before it.
 */
#include "tools/instrument-simulator/AlignmentEngine.h"

#include "tools/instrument-simulator/Engine.h"

namespace simulator {

using nlohmann::json;

namespace {

constexpr int kSplitPauseMs = 300;
const std::string kUploadFinish = "Upload Finish";

}  // namespace

AlignmentEngine::AlignmentEngine(json scenario) : state_(std::move(scenario)) {
  if (!state_.is_object()) state_ = json::object();
  // Anything but an array becomes an empty one, so start() then just notes that no session is
  // left.
  if (!state_.contains("sessions") || !state_["sessions"].is_array()) state_["sessions"] = json::array();
  state_["received"] = json::array();
}

void AlignmentEngine::log(const char* who, const std::string& text) {
  transcript_.push_back(std::string(who) + visible(text));
}

void AlignmentEngine::sendWithFault(const std::string& bytes, const std::string& fault,
                                    std::vector<AlignmentChunk>& out) {
  if (!fault.empty()) log("FAULT: ", fault);
  const std::size_t half = bytes.size() / 2;
  if (fault == "silence") return;
  if (fault == "hangup") {
    // An empty chunk carries the hang-up; start() looks for it at the back of out.
    out.push_back({"", 0, true});
    return;
  }
  if (fault == "drop") {
    log("IN: ", bytes.substr(0, half));
    out.push_back({bytes.substr(0, half)});
    return;
  }
  if (fault == "garble") {
    std::string garbled = bytes;
    // The line end is changed as well: CR LF becomes "X_", so the PC sees no end of line.
    for (char& c : garbled) c = static_cast<char>(c ^ 0x55);
    log("IN: ", garbled);
    out.push_back({garbled});
    return;
  }
  log("IN: ", bytes);
  if (fault == "split") {
    out.push_back({bytes.substr(0, half)});
    out.push_back({bytes.substr(half), kSplitPauseMs});
    return;
  }
  out.push_back({bytes});
}

std::vector<AlignmentChunk> AlignmentEngine::start() {
  std::vector<AlignmentChunk> out;
  const json& sessions = state_["sessions"];
  if (nextSession_ >= sessions.size()) {
    log("NOTE: ", "no further session");
    return out;
  }
  // The index moves on at once, so a session is played one time whatever its faults.
  const json session = sessions[nextSession_++];
  waitingSinceMs_ = nowMs_;
  if (session.contains("download")) {
    const json& d = session["download"];
    const std::string mark = d.value("mark", std::string("!"));
    if (d.contains("records") && d["records"].is_array()) {
      for (const json& r : d["records"]) {
        const std::string text = r.is_string() ? r.get<std::string>() : r.value("text", std::string());
        const std::string fault = r.is_object() ? r.value("fault", std::string()) : std::string();
        sendWithFault(text + mark + "\r\n", fault, out);
        // After a hang-up neither the remaining records nor the finish line are queued.
        if (!out.empty() && out.back().hangUp) return out;
      }
    }
    if (d.value("finish", true)) {
      sendWithFault(std::string("Download Finish") + (d.value("finishMark", false) ? mark : "") + "\r\n",
                    d.value("finishFault", std::string()), out);
      waiting_ = Waiting::DownloadReply;
    }
  } else if (session.contains("upload")) {
    upload_ = session["upload"];
    requestsSent_ = 0;
    nextUploadRequest(out);
  }
  return out;
}

void AlignmentEngine::nextUploadRequest(std::vector<AlignmentChunk>& out) {
  if (requestsSent_ >= upload_.value("requests", 0)) {
    waiting_ = Waiting::Nothing;
    return;
  }
  // Counted before the lookup, so fault keys start at "1": {"2": "garble"} hits the second
  // request.
  ++requestsSent_;
  std::string fault;
  const json faults = upload_.value("faults", json::object());
  const std::string key = std::to_string(requestsSent_);
  if (faults.is_object() && faults.contains(key) && faults[key].is_string()) fault = faults[key].get<std::string>();
  sendWithFault("Upload Start\r\n", fault, out);
  // Set even when a fault held the request back; tick() then brings the next one after the wait.
  waiting_ = Waiting::UploadLine;
  waitingSinceMs_ = nowMs_;
}

std::vector<AlignmentChunk> AlignmentEngine::feed(const std::string& bytes) {
  std::vector<AlignmentChunk> out;
  for (char c : bytes) {
    // A NUL right after a line end belongs to that line (the download reply "?" CR LF NUL).
    if (c == '\0' && pcBytes_.empty() && !transcript_.empty() && transcript_.back().rfind("PC: ", 0) == 0) {
      transcript_.back() += visible(std::string(1, '\0'));
      continue;
    }
    pcBytes_ += c;
    if (c == '\n') {
      const std::string line = pcBytes_;
      pcBytes_.clear();
      onPcLine(line, out);
    } else if (pcBytes_.size() > 65536) {
      // More than 65536 bytes without LF are dropped unlogged, which bounds the buffer.
      pcBytes_.clear();
    }
  }
  return out;
}

void AlignmentEngine::onPcLine(const std::string& line, std::vector<AlignmentChunk>& out) {
  log("PC: ", line);
  // Any line counts as the reply to a download, and it is logged but not put into "received".
  if (waiting_ == Waiting::DownloadReply) {
    waiting_ = Waiting::Nothing;
    return;
  }
  if (waiting_ != Waiting::UploadLine) return;
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // "Upload Finish" answers no request of its own: the request out waits on.
  if (text == kUploadFinish) return;
  state_["received"].push_back(text);
  nextUploadRequest(out);
}

std::vector<AlignmentChunk> AlignmentEngine::tick(std::uint64_t nowMs) {
  std::vector<AlignmentChunk> out;
  // Must be set first, as nextUploadRequest() stamps the new request with it.
  nowMs_ = nowMs;
  // A request sent at 5000 with a wait of 1000 is left alone at 5999 and followed by the next at
  // 6000. The times are unsigned, so nowMs must not run backwards.
  if (waiting_ == Waiting::UploadLine && nowMs_ - waitingSinceMs_ >= state_.value("replyWaitMs", 1000u)) {
    log("NOTE: ", "no reply");
    nextUploadRequest(out);
  }
  return out;
}

}  // namespace simulator
