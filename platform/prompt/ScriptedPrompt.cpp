/*
 * Stands in for the user while tests run. ask() records the message and takes the next queued
 * reply under one mutex, which queue(), the readers and clear() share. Construction and
 * destruction swap the installed port, so nested instances must end in reverse order for previous_
 * to be restored rightly.
 */
#include "platform/prompt/ScriptedPrompt.h"

namespace platform::prompt {

ScriptedPrompt::ScriptedPrompt() : previous_(port()) { setPort(this); }

ScriptedPrompt::~ScriptedPrompt() { setPort(previous_); }

void ScriptedPrompt::queue(Answer answer, bool silence) {
  std::lock_guard<std::mutex> guard(mutex_);
  replies_.push_back({answer, silence});
}

Reply ScriptedPrompt::ask(const Message& message) {
  std::lock_guard<std::mutex> guard(mutex_);
  shown_.push_back(message);
  // The message is already recorded, so an unscripted question still appears in shown(); its reply
  // never asks for silence.
  if (replies_.empty()) return {defaultAnswer(message), false};
  const Reply reply = replies_.front();
  replies_.pop_front();
  return reply;
}

std::vector<Message> ScriptedPrompt::shown() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shown_;
}

std::vector<unsigned> ScriptedPrompt::shownIds() const {
  std::lock_guard<std::mutex> guard(mutex_);
  std::vector<unsigned> ids;
  for (const auto& m : shown_) ids.push_back(m.stringId);
  return ids;
}

void ScriptedPrompt::clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  shown_.clear();
  replies_.clear();
}

}  // namespace platform::prompt
