#pragma once
// The upload library's calls that an instrument may take long to answer: it writes a program
// to its flash, deletes one, erases a loader's memory or reorganises its memory. Each waits
// at most its limit, long enough for the slowest real instrument (a memory reorganisation
// takes about five minutes), never without one: a pulled cable on a serial port is silence,
// not a hang-up.

namespace upload {

enum class LongCall { DeleteProgram, CloseTransfer, CancelTransfer, Erase, ReorganizeMemory };

// The limit of the call, in seconds (the library's time-out unit).
short longCallLimitSeconds(LongCall call);

// Whether a library call's code says the instrument gave no answer: silence, a hung-up line, or
// a wait the engine ended (a Cancel, a limit). What follows such a call waits only briefly.
bool isUnanswered(short rc);

}  // namespace upload
