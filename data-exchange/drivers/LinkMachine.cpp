/*
 * Decides what a link does next from what its reads brought, as lists of steps that a caller
 * carries out in order. The caller begins with start() and hands the outcome of each Read step to
 * feed(), until a Finish step comes; cancel() ends the exchange from outside. Both machines gather
 * bytes in a LineAssembler and let a SilenceRule judge time-outs. The result is stored before the
 * Finish step is handed out, so it is complete when that step is reached.
 */
#include "data-exchange/drivers/LinkMachine.h"

namespace drivers {

namespace {

bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

constexpr int kCaptionError = 312;

}  // namespace

LinkStep writeStep(std::string bytes) {
  LinkStep s;
  s.kind = LinkStep::Kind::Write;
  s.bytes = std::move(bytes);
  return s;
}
LinkStep logStep(std::string tag, std::string text) {
  LinkStep s;
  s.kind = LinkStep::Kind::Log;
  s.tag = std::move(tag);
  s.bytes = std::move(text);
  return s;
}
// Relies on Read being the default kind of a LinkStep.
LinkStep readStep() { return LinkStep{}; }
LinkStep sleepStep(std::uint32_t ms) {
  LinkStep s;
  s.kind = LinkStep::Kind::Sleep;
  s.ms = ms;
  return s;
}
LinkStep abortStep(int count) {
  LinkStep s;
  s.kind = LinkStep::Kind::Abort;
  s.count = count;
  return s;
}
LinkStep showStep(int titleId, int textId, int captionId, std::string detail) {
  LinkStep s;
  s.kind = LinkStep::Kind::Show;
  s.titleId = titleId;
  s.textId = textId;
  s.captionId = captionId;
  s.detail = std::move(detail);
  return s;
}

// Only the tail of the buffer is compared, after every byte, so a mark that arrives in pieces is
// still found: with "\r\n", the '\r' of "AB\r\n" gives false and the '\n' gives true. The end mark
// must not be empty, or the first byte would complete a line.
bool LineAssembler::add(char byte) {
  buffer_ += byte;
  return buffer_.size() >= endMark_.size() &&
         buffer_.compare(buffer_.size() - endMark_.size(), endMark_.size(), endMark_) == 0;
}

// Cuts by length without looking for the mark, so it is right only after add() returned true. A
// line of nothing but the mark gives an empty string.
std::string LineAssembler::withoutEndMark() const {
  if (buffer_.size() <= endMark_.size()) return {};
  return buffer_.substr(0, buffer_.size() - endMark_.size());
}

// Untimed with limit 3, silences 1 and 2 read on and the third ends the call; a limit of 0 reads
// on without end. Timed with a first wait of 5000, the first silence sleeps 5000 ms and reads
// again, the second ends it. The machines never reset the count or the wait, neither on a byte nor
// on a resend.
std::optional<std::vector<LinkStep>> SilenceRule::next() {
  ++silences_;
  if (untimed_ && (limit_ <= 0 || silences_ < limit_)) return std::vector<LinkStep>{readStep()};
  if (!untimed_ && firstWait_ > 0) {
    const std::uint32_t wait = firstWait_;
    firstWait_ = 0;
    return std::vector<LinkStep>{sleepStep(wait), readStep()};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------

QueryMachine::QueryMachine(QuerySetup setup)
    : setup_(std::move(setup)),
      line_(setup_.endMark),
      silence_(setup_.firstWaitMs, setup_.untimed, setup_.untimedSilenceLimit) {}

std::string QueryMachine::where() const { return setup_.port + ", command \"" + setup_.command + "\""; }

// Finish goes behind the steps already gathered, so their logs, aborts and boxes are still carried
// out before the end.
std::vector<LinkStep> QueryMachine::finish(std::vector<LinkStep> steps, LinkEnd end) {
  result_.end = end;
  LinkStep s;
  s.kind = LinkStep::Kind::Finish;
  steps.push_back(s);
  return steps;
}

std::vector<LinkStep> QueryMachine::start() {
  // With no command nothing is written or read: the call ends Ok with an empty line.
  if (setup_.command.empty()) return finish({}, LinkEnd::Ok);
  return sendCommand();
}

std::vector<LinkStep> QueryMachine::sendCommand() {
  // Drops the previous reply, which would otherwise stand in front of the next one and be judged
  // again. tries_ is kept, since it counts over all resends.
  line_.clear();
  const std::string wire = setup_.command + setup_.endMark;
  return {writeStep(wire), logStep("TS", wire), readStep()};
}

std::vector<LinkStep> QueryMachine::cancel() { return finish({}, LinkEnd::Cancelled); }

std::vector<LinkStep> QueryMachine::feed(ReadOutcome outcome, char byte) {
  switch (outcome) {
    case ReadOutcome::Byte:
      // The end mark is tested before the size, so a reply whose mark completes at byte 8191 still
      // counts as a reply.
      if (line_.add(byte)) return replyComplete();
      if (line_.full()) {
        result_.line = line_.bytes();
        return finish({logStep("TR", line_.bytes()),
                       showStep(235, 236, kCaptionError, where() + ": reply of 8191 bytes without end mark")},
                      LinkEnd::Overflow);
      }
      return {readStep()};
    case ReadOutcome::Silence:
      if (auto more = silence_.next()) return *more;
      // The bytes that came before the silence are returned as they are, with no end mark to cut.
      result_.line = line_.bytes();
      return finish({}, LinkEnd::Silence);
    case ReadOutcome::Failed: {
      result_.line = line_.bytes();
      std::vector<LinkStep> steps{logStep("TR", line_.bytes())};
      // An untimed query shows no box here; its caller learns of the failure from the result
      // alone.
      if (!setup_.untimed) steps.push_back(showStep(235, 236, kCaptionError, where() + ": the port failed"));
      return finish(std::move(steps), LinkEnd::ReadFailed);
    }
  }
  return {};
}

std::vector<LinkStep> QueryMachine::replyComplete() {
  const std::string sent = setup_.command + setup_.endMark;
  // A reply that begins with the whole command and its end mark is an echo: for "X" sent with
  // "\r\n", "X\r\n" is one and "XY\r\n" is not. It ends the call at once, without a resend.
  if (line_.bytes().rfind(sent, 0) == 0) {
    result_.line = line_.bytes();
    std::vector<LinkStep> steps;
    if (!setup_.untimed) {
      steps.push_back(showStep(235, 236, kCaptionError, where() + ": the command came back (echo)"));
      steps.push_back(abortStep(2));
    }
    return finish(std::move(steps), LinkEnd::Echo);
  }
  const std::string reply = line_.withoutEndMark();
  result_.line = reply;
  std::vector<LinkStep> steps{logStep("TR", reply)};
  const bool error = startsWith(reply, "@E1");
  if (!error && !startsWith(reply, "@W1")) {
    result_.errorCode.clear();
    return finish(std::move(steps), LinkEnd::Ok);
  }

  // Errors and warnings share this count, so one "@W1" and two "@E127" replies use up all three
  // tries.
  ++tries_;
  result_.errorCode = reply.substr(0, 5);
  // Replies 1 and 2 send one abort and the command again; reply 3 ends the call, for a timed query
  // with a box and two aborts. It works on the outer steps and may move them away, so its return
  // value must be returned directly.
  auto retryOrFail = [&](int title, int textId) {
    if (tries_ >= 3) {
      if (!setup_.untimed) {
        steps.push_back(showStep(title, textId, kCaptionError, where() + ": " + reply));
        steps.push_back(abortStep(2));
      }
      return finish(std::move(steps), LinkEnd::ErrorReply);
    }
    steps.push_back(abortStep(1));
    for (LinkStep& s : sendCommand()) steps.push_back(std::move(s));
    return steps;
  };
  // Not retried, and unlike the other errors its box appears for an untimed query too.
  if (startsWith(reply, "@E174")) {
    steps.push_back(abortStep(2));
    steps.push_back(showStep(229, 230, kCaptionError, where() + ": " + reply));
    return finish(std::move(steps), LinkEnd::ErrorReply);
  }
  if (startsWith(reply, "@E100") || startsWith(reply, "@E127")) return retryOrFail(233, 234);
  if (startsWith(reply, "@E112")) return retryOrFail(231, 232);
  if (error) {
    // An error the link does not know is the caller's to judge, but never a success.
    steps.push_back(abortStep(1));
    return finish(std::move(steps), LinkEnd::ErrorReply);
  }
  // Warnings are resent without an abort. On the third try the call ends with the warning's text
  // and code left in the result.
  if (tries_ >= 3) return finish(std::move(steps), LinkEnd::Warnings);
  // Cleared so that a silence or cancel during the next try does not carry this warning's code.
  result_.errorCode.clear();
  for (LinkStep& s : sendCommand()) steps.push_back(std::move(s));
  return steps;
}

// ---------------------------------------------------------------------------------------

LineMachine::LineMachine(LineSetup setup)
    : setup_(std::move(setup)),
      line_(setup_.endMark),
      silence_(setup_.firstWaitMs, setup_.untimed, setup_.untimedSilenceLimit) {}

std::vector<LinkStep> LineMachine::start() { return {readStep()}; }

std::vector<LinkStep> LineMachine::cancel() {
  // What had arrived of the line is kept in the result.
  result_.line = line_.bytes();
  result_.end = LinkEnd::Cancelled;
  LinkStep s;
  s.kind = LinkStep::Kind::Finish;
  return {s};
}

std::vector<LinkStep> LineMachine::feed(ReadOutcome outcome, char byte) {
  LinkStep finishStep;
  finishStep.kind = LinkStep::Kind::Finish;
  switch (outcome) {
    case ReadOutcome::Byte:
      if (line_.add(byte)) return lineEnded(true);
      if (line_.full()) {
        result_.line = line_.bytes();
        result_.end = LinkEnd::Overflow;
        return {logStep("RR", line_.bytes()), abortStep(2),
                showStep(235, 236, kCaptionError, setup_.port + ": data line of 8191 bytes without end mark"),
                finishStep};
      }
      return {readStep()};
    case ReadOutcome::Silence:
      // An untimed read waits for a line to begin, not for the rest of one that broke off.
      if (setup_.untimed && !line_.bytes().empty()) return lineEnded(false);
      // Reached by a timed read, or by an untimed one that has no byte yet.
      if (auto more = silence_.next()) return *more;
      return lineEnded(false);
    case ReadOutcome::Failed:
      result_.line = line_.bytes();
      result_.end = LinkEnd::ReadFailed;
      return {finishStep};
  }
  return {};
}

// A line that got its end mark is acknowledged, even when empty. Without the mark, only a line
// starting with the end-of-data byte is; any other remainder, or none, is answered with two aborts
// and ends as Silence.
std::vector<LinkStep> LineMachine::lineEnded(bool endMarkCame) {
  LinkStep finishStep;
  finishStep.kind = LinkStep::Kind::Finish;
  result_.line = endMarkCame ? line_.withoutEndMark() : line_.bytes();
  std::vector<LinkStep> steps{logStep("RR", result_.line)};
  // Tested on the first byte only, so "\x1A" followed by silence still ends Ok.
  const bool endOfData = !result_.line.empty() && result_.line[0] == '\x1A';
  if (endMarkCame || endOfData) {
    if (endOfData) steps.push_back(sleepStep(100));
    const std::string ack = setup_.acknowledgement + setup_.endMark;
    steps.push_back(writeStep(ack));
    steps.push_back(logStep("TS", ack));
    result_.end = LinkEnd::Ok;
  } else {
    steps.push_back(abortStep(2));
    result_.end = LinkEnd::Silence;
  }
  steps.push_back(finishStep);
  return steps;
}

}  // namespace drivers
