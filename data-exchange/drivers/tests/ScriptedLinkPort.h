#pragma once
// A LinkPort for transcript tests: each write of a command (not of an abort "c") releases
// the next scripted reply; "<silence>" in a reply is one read time-out (4 s on the process
// clock), "<hangup>" a failing read. Everything written is kept.

#include "data-exchange/drivers/LinkPort.h"
#include "platform/process/Clock.h"

#include <deque>
#include <string>
#include <vector>

namespace drivers::testing {

class ScriptedLinkPort : public LinkPort {
 public:
  explicit ScriptedLinkPort(std::vector<std::string> replies, std::string name = "COM3")
      : replies_(replies.begin(), replies.end()), name_(std::move(name)) {}
  const std::string& name() const override { return name_; }
  ReadOutcome readByte(char& byte) override {
    if (pending_.empty()) {
      platform::process::clock().sleepMs(4000);
      return ReadOutcome::Silence;
    }
    Token t = pending_.front();
    pending_.pop_front();
    if (t.kind == Token::Silence) {
      platform::process::clock().sleepMs(4000);
      return ReadOutcome::Silence;
    }
    if (t.kind == Token::Hangup) return ReadOutcome::Failed;
    byte = t.byte;
    return ReadOutcome::Byte;
  }
  bool write(const std::string& bytes, int& errorCode) override {
    errorCode = 0;
    written.push_back(bytes);
    if (bytes.rfind("c", 0) == 0 && bytes.size() <= 3) return true;
    if (!replies_.empty()) {
      queue(replies_.front());
      replies_.pop_front();
    }
    return true;
  }
  void purge() override { ++purges; }
  // Bytes that wait before any write.
  void queue(const std::string& script) {
    for (std::size_t i = 0; i < script.size();) {
      if (script.compare(i, 9, "<silence>") == 0) {
        pending_.push_back({Token::Silence, 0});
        i += 9;
      } else if (script.compare(i, 8, "<hangup>") == 0) {
        pending_.push_back({Token::Hangup, 0});
        i += 8;
      } else {
        pending_.push_back({Token::Byte, script[i]});
        ++i;
      }
    }
  }
  std::size_t unread() const { return pending_.size(); }

  std::vector<std::string> written;
  int purges = 0;

 private:
  struct Token {
    enum Kind { Byte, Silence, Hangup } kind;
    char byte;
  };
  std::deque<std::string> replies_;
  std::deque<Token> pending_;
  std::string name_;
};

}  // namespace drivers::testing
