/*
 * Turns a status code into the sentence shown to the user, falling back to the bare number for a
 * code without a sentence.
 */
#include "maker/lkr106/Statuses.h"

namespace lkr106 {

std::string statusText(short status) {
  switch (status) {
    case kOk: return "No error.";
    case kNotInitialised: return "Linkor is not initialised.";
    case kNotConnected: return "No connection to the instrument is open.";
    case kAlreadyConnected: return "A connection to the instrument is open already.";
    case kPortFailed: return "The serial port cannot be opened.";
    case kNoReply: return "The instrument does not answer.";
    case kDamaged: return "The instrument's answers are damaged.";
    case kLineBroken: return "The line to the instrument is broken (instrument switched off or cable pulled).";
    // The limits 255 and 450 are written out in the text, so they must be changed here too if the
    // checks behind kBadArgument change.
    case kBadArgument: return "Wrong argument (a path over 255 characters, a count over 450 or no buffer).";
    case kWrongAnswer: return "The instrument's answer has the wrong form.";
    case kAbandoned: return "The wait for the instrument's answer was abandoned.";
    case kNotFound: return "File or folder not found.";
    case kNotFolder: return "Not a folder.";
    case kEndOfFile: return "End of file.";
    case kBadHandle: return "No such file handle.";
    case kNoRoom: return "No room left on the medium.";
    case kBadName: return "The name is no 8.3 name.";
    case kNoEntry: return "No entry.";
    case kFolderNotEmpty: return "The folder is not empty.";
    case kIsFolder: return "The item is a folder.";
    case kTooManyOpen: return "Too many open files.";
    case kNoCard: return "No memory card.";
    case kCardChanged: return "A memory card is in.";
    case kNameExists: return "The name exists already.";
    // The number is printed signed: 1234 gives "Linkor error 1234", while a wire status of 40000,
    // held in a short, would show as -25536. A new constant in Statuses.h ends up here until it
    // gets its own case.
    default: return "Linkor error " + std::to_string(status);
  }
}

}  // namespace lkr106
