#pragma once
// The byte-level exchange of the ASCII command link as state machines with no I/O of their
// own: a read outcome goes in, the steps to take come out (bytes to write, a pause, an
// abort, a log line, a message box, the end). PortLink.h runs them on a port; tests feed
// them transcripts.
//
// QueryMachine sends one command and reads its reply (up to three tries on "@E100",
// "@E127", "@E112" and "@W1"); LineMachine reads one data line and acknowledges it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace drivers {

inline constexpr std::size_t kLineBufferSize = 8192;  // a line holds at most 8191 bytes

enum class ReadOutcome { Byte, Silence, Failed };

struct LinkStep {
  enum class Kind { Write, Read, Sleep, Abort, Log, Show, Finish };
  Kind kind = Kind::Read;
  std::string bytes;        // Write: what to write; Log: the text
  std::string tag;          // Log: "TS", "TR", "RR"
  std::uint32_t ms = 0;     // Sleep
  int count = 0;            // Abort: how many "c"
  int titleId = 0, textId = 0, captionId = 0;  // Show
  std::string detail;       // Show: what failed beyond the two texts (port, command)
};

enum class LinkEnd { None, Ok, Silence, ReadFailed, Cancelled, Echo, Overflow, ErrorReply, Warnings };

struct LinkResult {
  LinkEnd end = LinkEnd::None;
  std::string line;       // the reply or data line (end mark cut off when it came)
  std::string errorCode;  // "@E127" and the like when an error reply ended the call
  bool ok() const { return end == LinkEnd::Ok; }
  bool cancelled() const { return end == LinkEnd::Cancelled; }
};

// Collects one line up to the end mark.
class LineAssembler {
 public:
  explicit LineAssembler(std::string endMark) : endMark_(std::move(endMark)) {}
  void clear() { buffer_.clear(); }
  // Adds a byte; true when the end mark is complete.
  bool add(char byte);
  bool full() const { return buffer_.size() >= kLineBufferSize - 1; }
  const std::string& bytes() const { return buffer_; }
  std::string withoutEndMark() const;

 private:
  std::string endMark_;
  std::string buffer_;
};

// What a read time-out leads to: an untimed read reads on (up to limit time-outs when a
// limit is set); a timed one waits the first wait once and reads on; then the call ends.
class SilenceRule {
 public:
  SilenceRule(std::uint32_t firstWaitMs, bool untimed, int limit)
      : firstWait_(firstWaitMs), untimed_(untimed), limit_(limit) {}
  // The steps to go on with, or none when the silence ends the call.
  std::optional<std::vector<LinkStep>> next();

 private:
  std::uint32_t firstWait_;
  bool untimed_;
  int limit_;
  int silences_ = 0;
};

// What both machines offer: steps to start with, steps after each read outcome or a
// cancel, and the result once finished.
class LinkMachine {
 public:
  virtual ~LinkMachine() = default;
  virtual std::vector<LinkStep> start() = 0;
  virtual std::vector<LinkStep> feed(ReadOutcome outcome, char byte) = 0;
  virtual std::vector<LinkStep> cancel() = 0;
  bool finished() const { return result_.end != LinkEnd::None; }
  const LinkResult& result() const { return result_; }

 protected:
  LinkResult result_;
};

struct QuerySetup {
  std::string port;      // for messages: "COM3"
  std::string endMark;   // "\r\n" or "\r"
  std::string command;
  std::uint32_t firstWaitMs = 0;
  bool untimed = false;
  int untimedSilenceLimit = 0;  // > 0: an untimed read gives up after that many silences
};

class QueryMachine : public LinkMachine {
 public:
  explicit QueryMachine(QuerySetup setup);
  std::vector<LinkStep> start() override;
  std::vector<LinkStep> feed(ReadOutcome outcome, char byte) override;
  std::vector<LinkStep> cancel() override;

 private:
  std::vector<LinkStep> sendCommand();
  std::vector<LinkStep> replyComplete();
  std::vector<LinkStep> finish(std::vector<LinkStep> steps, LinkEnd end);
  std::string where() const;

  QuerySetup setup_;
  LineAssembler line_;
  SilenceRule silence_;
  int tries_ = 0;
};

struct LineSetup {
  std::string port;
  std::string endMark;
  std::string acknowledgement;  // "?" asks for the next line
  bool untimed = false;
  std::uint32_t firstWaitMs = 5000;
  int untimedSilenceLimit = 0;
};

class LineMachine : public LinkMachine {
 public:
  explicit LineMachine(LineSetup setup);
  std::vector<LinkStep> start() override;
  std::vector<LinkStep> feed(ReadOutcome outcome, char byte) override;
  std::vector<LinkStep> cancel() override;

 private:
  std::vector<LinkStep> lineEnded(bool endMarkCame);

  LineSetup setup_;
  LineAssembler line_;
  SilenceRule silence_;
};

// Steps that are the same everywhere.
LinkStep writeStep(std::string bytes);
LinkStep logStep(std::string tag, std::string text);
LinkStep readStep();
LinkStep sleepStep(std::uint32_t ms);
LinkStep abortStep(int count);
LinkStep showStep(int titleId, int textId, int captionId, std::string detail);

}  // namespace drivers
