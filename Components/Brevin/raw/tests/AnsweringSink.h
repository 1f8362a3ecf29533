#pragma once
// A progress sink for the tests that answers the "target files exist" question with a fixed
// answer and counts how often it was asked.

#include "Components/Brevin/raw/ConverterInterfaces.h"

#include <cstdint>

class AnsweringSink : public IProgressSink {
 public:
  explicit AnsweringSink(int answer) : answer_(answer) {}
  int StartProgress(std::uint32_t) override { return 0; }
  int StepProgress() override { return 0; }
  int OnTargetFilesExist() override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  int answer_;
};
