#pragma once
// The command/reply exchange of the older instruments' ASCII online commands: a command line
// written byte by byte, the reply read byte by byte up to the end mark, warnings and errors
// retried, an echo of the line taken as "no instrument". Waits go through platform/process's
// clock; the port is platform/serial's, opened by the caller with its time-outs.

#include "platform/serial/Port.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace upload {

// The reply buffers of the link: 260 bytes, 100 for the reply to "CONF/137"; one byte of
// each is the terminator, so a reply (with its end mark) may fill one byte less.
inline constexpr std::size_t kTeskReplyBuffer = 260;
inline constexpr std::size_t kTeskConfReplyBuffer = 100;

// Sends command (with endMark) and reads the reply into reply (without its end mark).
// True when an answer that is neither echo, warning nor error ended with the end mark; an
// empty command sends nothing and is true. A reply longer than replyCapacity - 1 bytes
// fails the query. With quiet set, a reply that times out sends no abort sequence.
bool TeskQuery(platform::serial::Port& port, const std::string& endMark, const std::string& command, std::string& reply,
               std::size_t replyCapacity, std::uint32_t waitMs, bool quiet);

// The abort sequence: "c" with the end mark twice, 100 ms after each, then the port's
// receive buffer cleared.
void TeskAbort(platform::serial::Port& port, const std::string& endMark);

// The user's Cancel on the link: while a check is installed, every wait of the link (a reply,
// a pause) asks it about every 100 ms, and once it answers true the waits end at once and
// the exchange fails without its abort sequence. The upload engine installs its own for the
// operation it runs.
void setTeskAbandonCheck(std::function<bool()> check);
// Waits ms on the clock; false, at once, when the wait was abandoned.
bool TeskPause(std::uint32_t ms);
// Whether the installed check answers that the link's waits are abandoned.
bool TeskWaitsAbandoned();

}  // namespace upload
