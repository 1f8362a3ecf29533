#pragma once
// The road-alignment personality: an instrument that sends records on its own initiative
// and paces uploads itself. No I/O: each session of the scenario starts when start() is
// called (the program calls it on SIGUSR1), bytes from the PC go into feed(), tick()
// passes time, and every call returns the chunks to send, in order.
//
//   {"personality": "road-alignment", "replyWaitMs": 1000,
//    "sessions": [
//      {"download": {"mark": "!", "records": ["1+0,2,3", {"text": "A+B,1", "fault": "split"}],
//                    "finish": true, "finishMark": false}},
//      {"upload": {"requests": 4, "faults": {"2": "garble"}}}]}
//
// A download sends each record, its mark and CR LF, then (with "finish") "Download Finish"
// (followed by the mark with "finishMark") and CR LF, and waits for the PC's reply. An
// upload sends "Upload Start" CR LF up to "requests" times, each after the PC's line (or
// after replyWaitMs of silence, noted as "no reply"); "Upload Finish" is logged and answers
// no request. Lines the PC sends land in the state's "received" list. Faults per record or request: "split" (two halves, a pause
// between), "garble" (every byte XOR 0x55), "drop" (the second half never sent), "silence"
// (nothing sent), "hangup" (the line is closed and the simulator ends).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace simulator {

struct AlignmentChunk {
  std::string bytes;
  int pauseBeforeMs = 0;
  bool hangUp = false;  // close the line after the chunk
};

class AlignmentEngine {
 public:
  explicit AlignmentEngine(nlohmann::json scenario);
  std::vector<AlignmentChunk> start();
  std::vector<AlignmentChunk> feed(const std::string& bytes);
  std::vector<AlignmentChunk> tick(std::uint64_t nowMs);
  const nlohmann::json& state() const { return state_; }
  const std::vector<std::string>& transcript() const { return transcript_; }

 private:
  enum class Waiting { Nothing, DownloadReply, UploadLine };

  void sendWithFault(const std::string& bytes, const std::string& fault, std::vector<AlignmentChunk>& out);
  void nextUploadRequest(std::vector<AlignmentChunk>& out);
  void onPcLine(const std::string& line, std::vector<AlignmentChunk>& out);
  void log(const char* who, const std::string& text);

  nlohmann::json state_;
  std::size_t nextSession_ = 0;
  Waiting waiting_ = Waiting::Nothing;
  nlohmann::json upload_;
  int requestsSent_ = 0;
  std::uint64_t nowMs_ = 0;
  std::uint64_t waitingSinceMs_ = 0;
  std::string pcBytes_;
  std::vector<std::string> transcript_;
};

}  // namespace simulator
