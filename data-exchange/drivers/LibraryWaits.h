#pragma once
// The protocol library's waits for the instrument's answer during a driver's worker: once the
// user cancelled, a wait ends (the call gives the library's "abandoned" status) as soon as the
// clean-up had its moment, so that Cancel against an instrument that fell silent ends the
// worker and its end within seconds instead of after every call's time-outs and retries. An
// instrument that still answers gets its clean-up (a partly written file deleted) done.

#include "data-exchange/drivers/Ostra.h"
#include "data-exchange/drivers/OstraE.h"

#include <cstdint>
#include <functional>

namespace drivers {

// How long after the cancel the clean-up's calls may still wait for an answer.
inline constexpr std::uint64_t kCancelCleanUpMs = 1000;

// From now until KeepLibraryWaits, the library's waits end on events' cancel.
void AbandonLibraryWaitsOnCancel(DriverEvents& events);
// The same for a cancel of the caller's own.
void AbandonLibraryWaitsOnCancel(platform::process::Event& cancel);
// The library's waits run their time-outs again (the worker and its end are over).
void KeepLibraryWaits();

// The status of a call whose wait was abandoned that way, or that ran out of tries unanswered
// after the cancel was seen.
bool WasAbandoned(short status);

// Runs calls (the library's, for an operation whose end the window's thread waits for, such as
// a rename on the card) on a thread of their own, while windows keeps the program's window
// alive with the initiating-communication dialog up and its Cancel offered: a Cancel ends the
// calls' waits (their status then WasAbandoned; a result that WasAbandoned comes back as the
// library's abandoned status). A box the calls show is asked of the
// window's thread. calls' result.
int RunLibraryCallsWithCancel(OstraEWindows& windows, const std::function<int()>& calls);

}  // namespace drivers
