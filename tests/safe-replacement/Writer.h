#pragma once
// One writer of the suite as the table test of safe replacement drives it: where it reads and
// writes in a test folder, and one run of it.

#include <functional>
#include <string>
#include <vector>

namespace safereplacement {

// What one run of a writer gave: whether it reports success, and the message it showed or
// handed back (empty for writers that answer by their result only).
struct Outcome {
  bool ok = false;
  std::string message;
};

// Where a writer works in a test folder: the one target file the row looks at (below
// folder/dst, which exists), and the file a target may be made to be (a file the writer reads;
// empty when it reads none).
struct Placement {
  std::string target;
  std::string source;
};

struct Writer {
  std::string name;
  // Makes what the writer reads (below folder/src) and folder/dst.
  std::function<Placement(const std::string& folder)> prepare;
  // Runs the writer once on what prepare made.
  std::function<Outcome(const std::string& folder)> run;
  // An old target the writer can take up (by default a few bytes of text).
  std::function<void(const std::string& target)> makeOld;
  // Whether a failure is told in a message (else by the result only).
  bool tellsWhy = true;
  // Whether its output is smaller than the full disk's file-size limit (a report, a state
  // file): only the full file system is a full disk to it.
  bool smallOutput = false;
  // Whether the file at the target is the writer's whole new file, read back as its reader
  // reads it. A writer that gives it is first run onto a free name, where it must write it,
  // and wherever it reports success the file must be whole.
  std::function<bool(const std::string& target)> whole;
  // Whether it saves the user's document: a link at its name is the user's file kept
  // elsewhere, written through (and whole), the link kept.
  bool savesAUserDocument = false;
  // A move: its source goes when it succeeds (and stays as it was when it fails).
  bool movesItsSource = false;
};

// The observation file every writer packs, copies or converts (about 240 KB).
std::string observationFile();
// Copies file into folder under name; the copy's path.
std::string copyInto(const std::string& file, const std::string& folder, const std::string& name);

// The writers one test program drives (the libraries of Nvx and of the GNSS converters each
// carry the maker's file library, so they go into test programs of their own).
std::vector<Writer> writersUnderTest();

std::vector<Writer> platformWriters();
std::vector<Writer> dataExchangeWriters();
std::vector<Writer> officeDatabaseWriters();
std::vector<Writer> libraryWriters();
std::vector<Writer> gnssWriters();
std::vector<Writer> stateAndReportWriters();
// The bytes of the file at path (none where it cannot be read).
std::string bytesOf(const std::string& path);

std::vector<Writer> softwareUploadWriters();
// The file layers' create-always, the basic services library's log and the moves.
std::vector<Writer> fileLayerWriters();
std::vector<Writer> formatWriters();

}  // namespace safereplacement
