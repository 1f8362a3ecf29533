#pragma once
// The initiating-communication dialog as a list of what a driver did with it: "show 327/329",
// "line 2/371", and "hide" when it was shown (hiding a hidden dialog changes nothing the
// user sees and is not listed).

#include "data-exchange/drivers/OstraE.h"

#include <string>
#include <vector>

namespace drivers::testing {

class InitDialogRecorder : public OstraEWindows {
 public:
  void showInit(int line1Id, int line2Id) override {
    initCalls.push_back("show " + std::to_string(line1Id) + "/" + std::to_string(line2Id));
    visible_ = true;
  }
  void setInitLine(int line, int textId) override {
    initCalls.push_back("line " + std::to_string(line) + "/" + std::to_string(textId));
  }
  bool initVisible() override { return visible_; }
  void hideInit() override {
    if (visible_) initCalls.push_back("hide");
    visible_ = false;
  }
  std::vector<std::string> initCalls;

 private:
  bool visible_ = false;
};

}  // namespace drivers::testing
