#pragma once
// An instrument operation run off the window's thread behind the wait box (a first line, then
// "请等待...", with Cancel): the window's thread serves its events, the wait box is the only
// window that takes input meanwhile (platform/ui UserInputHold, from before the box shows),
// and its Cancel, or Escape on it, calls cancel, which ends the operation's waits. The box
// stands centred on over's window (while over is not shown yet, on the window it opens over),
// wherever the window manager first puts it, takes the focus, and goes when the operation has
// ended.

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace upload {
class CUploadEngine;
}

namespace fenlo {

class CWaitDialog;

// box holds the wait box while the operation runs (for those who look at it), nullptr after.
// operation's result; nullopt when the box was cancelled while it came onto the screen,
// before the operation began (the operation is not run).
std::optional<int> runBehindWaitBox(QWidget& over, unsigned firstTextId, std::unique_ptr<CWaitDialog>& box,
                                    const std::function<void()>& cancel, const std::function<int()>& operation);

// Every connection of the program to an instrument: engine connects behind the wait box
// ("初始化通讯。"), then runs onTheConnection (further calls of the engine, on the worker, which
// may close the connection); the box's Cancel and Escape end whichever wait the engine is in,
// quietly. beforeConnecting, when given, runs first behind the same box, on the worker (a
// check that waits on the instrument too); false from it ends the command unconnected.
// kNotConnected when the check refused, the connection failed (the engine said why and closed
// it) or the user cancelled at any point before the box went (the connection closed, so that
// the command ends there); else 0, or onTheConnection's result, the connection as it left it.
inline constexpr int kNotConnected = 8;
int connectBehindWaitBox(QWidget& over, upload::CUploadEngine& engine,
                         const std::function<int()>& onTheConnection = {},
                         const std::function<bool()>& beforeConnecting = {});

}  // namespace fenlo
