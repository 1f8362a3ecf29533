#pragma once
// One row of the table of the outputs of one run: a command of the suite that makes several
// outputs in one run (a batch export, a quality-control conversion, an archive, the pages of a
// view, a transfer in dialog mode), driven as a user drives it (command line, library call,
// dialog mode), and the conditions it is met with.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace outputsofonerun {

// What stands in the way of a run's outputs.
enum class Condition {
  // Two inputs whose outputs' names fold to one (a writer's safe-name mapping, case, one
  // base name in two folders, one minute): each needs its own output.
  CollidingInputs,
  // An output's name is a file the run reads: the file itself, a hard link of it, a link to
  // it, or a file a library opened for the run (another job's database).
  TargetIsAnInput,
  TargetIsAHardLinkOfAnInput,
  TargetIsALinkToAnInput,
  TargetIsAnotherOpenedFile,
  // Another program of the suite holds the old file at an output's name.
  HeldTarget,
  // Another program tries to lock the old file at an output's name while the run writes it,
  // between the open of its handle and the close (Scene::whileWriting).
  LockedWhileWritten,
  // An output's name holds a backslash ("a\b.tesk") beside a folder "a" that holds "b.tesk":
  // a native path names the first file, a Windows path the second; the other keeps its bytes.
  BackslashInTheName,
  // The outputs' folder lies on a full file system.
  FullFileSystem,
  // The run may open 256 descriptors and makes more outputs than that (ulimit -n 256).
  FewDescriptors,
  // A FIFO stands at an output's name.
  FifoAtTarget,
  // The outputs' folder lies on another file system than the inputs, with room (a move
  // carries its file across).
  AnotherFileSystem,
};

const char* describe(Condition condition);
std::vector<Condition> everyCondition();

// One output the run owes.
struct Owed {
  // The input it is made of, as the command's messages name it (a job and its format, a
  // period, a file).
  std::string owner;
  // Whether the file at path is this owner's whole output.
  std::function<bool(const std::string& path)> whole;
};

// What a row made in its test folder for one condition.
struct Scene {
  // The files the run reads: each keeps its bytes whatever the run does.
  std::vector<std::string> inputs;
  std::vector<Owed> outputs;
  // The folder the outputs go into: after the run it holds what it held before, the outputs
  // found whole and the by-products, nothing else (no partial output, no staged file).
  std::string outputFolder;
  std::vector<std::string> byproducts;
  // The output name the condition puts something at (the framework makes the link, FIFO or
  // hold there), and the input a link names; empty where the row placed it itself.
  std::string blockedTarget;
  std::string blockedInput;
  // What the row's run is given, as the row made it (a command line's paths).
  std::vector<std::string> command;
  // What a run that writes through a handle does between its open and its close; set by the
  // test under LockedWhileWritten (another program locks blockedTarget), else nothing.
  std::function<void()> whileWriting = [] {};
  // Nothing stands in the way of any output (inputs whose names meet, when the command gives
  // each its own form): the run must make every one. Always so under FewDescriptors, where
  // more outputs than descriptors is no reason to fail.
  bool everyOutputOwed = false;
  // What a refusal must name (the two colliding inputs, the output's file and the input it
  // is), each as the user reads it; a run that refuses names them all.
  std::vector<std::string> refusalNames;
};

// What the run answered, as the user reads it.
struct Answer {
  // Its answer: exit code 0, S_OK, the dialog's OK.
  bool success = false;
  // Everything the user reads: the console, the error text, the boxes.
  std::string said;
  // The outputs it reports by owner, where it lists them (produced files, returned paths).
  std::map<std::string, std::string> reported;
};

struct Row {
  std::string name;
  // The conditions the row meets; one that has no meaning for the command is left out with
  // its reason where the row is made.
  std::vector<Condition> conditions;
  // Its run starts windows and threads that a forked child of the test process cannot carry:
  // under FewDescriptors the test process itself runs it with its soft limit lowered (and
  // given back after), instead of a child.
  bool runsWindows = false;
  // What the run says names files by drive paths (C:\...), as its user reads them: the
  // machine's path of the test folder, and so no private or staged file, never appears.
  bool namesDrivePaths = false;
  std::function<Scene(const std::string& folder, Condition condition)> prepare;
  std::function<Answer(const std::string& folder, const Scene& scene)> run;
};

// The rows one test program drives (the libraries of the GNSS converters and of the class
// library each carry the maker's file library, so they go into programs of their own).
std::vector<Row> rowsUnderTest();

std::vector<Row> lomraRows();
std::vector<Row> qualityControlRows();
std::vector<Row> archiveRows();
std::vector<Row> htmlPageRows();
std::vector<Row> dialogModeRows();
// The writers of one file each (WriterRows.h): the file layers' create-always, the logs and
// the moves, of the libraries without the maker's file library and of the class library.
std::vector<Row> fileLayerRows();
std::vector<Row> classLibraryFileRows();

// The bytes of the file at path (none where it cannot be read).
std::string bytesOf(const std::string& path);

}  // namespace outputsofonerun
