#pragma once
// An instrument operation run off the window's thread behind the wait box (a first line, then
// "请等待...", with Cancel): the window's thread serves its events, the wait box is the only
// window that takes input meanwhile (platform/ui UserInputHold), and its Cancel calls cancel,
// which ends the operation's waits. The box stands centred on over and goes when the
// operation has ended.

#include <functional>
#include <memory>

class QWidget;

namespace fenlo {

class CWaitDialog;

// box holds the wait box while the operation runs (for those who look at it), nullptr after.
// operation's result.
int runBehindWaitBox(QWidget& over, unsigned firstTextId, std::unique_ptr<CWaitDialog>& box,
                     const std::function<void()>& cancel, const std::function<int()>& operation);

}  // namespace fenlo
