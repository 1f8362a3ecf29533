/*
 * Holds one process-wide maker, empty until set, and runs it for each box.
 */
#include "software-upload/engine/WaitBoxPort.h"

#include <utility>

namespace upload {

namespace {

WaitBoxMaker& installedMaker() {
  static WaitBoxMaker maker;
  return maker;
}

}  // namespace

void setWaitBoxMaker(WaitBoxMaker maker) { installedMaker() = std::move(maker); }

std::unique_ptr<IWaitBox> makeWaitBox() {
  const WaitBoxMaker& maker = installedMaker();
  // Calling an empty std::function would throw, hence the test.
  return maker ? maker() : nullptr;
}

}  // namespace upload
