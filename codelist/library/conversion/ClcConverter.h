#pragma once
// The code-list converter: plain functions that tell what a PC file holds and move code
// lists and fixpoints between the code-list database (".crf"), the interchange format
// (".ivr"), older code lists (".cde") and Tesk records (".tesk"). Paths are the suite's
// paths as callers hold them: a drive form ("C:\Data\list.crf") or a folder of this
// machine. Every function returns one of the ClcResult values. Called from one thread.

#include <functional>
#include <string>

namespace clc {

enum ClcResult : int {
  ClcOk = 0,
  ClcFailed = 1,          // a file, database or interchange operation failed
  ClcCloseFailed = 2,     // closing or deleting a file or the database failed
  ClcWrongData = 3,       // the flags lack the bit of the data the function converts
  ClcIvraErrors = 4,      // the interchange check listed errors in the error file
  ClcBadUnits = 5,        // interchange units are neither metres nor feet
  ClcValuesCut = 6,       // complete, but a value was cut or attributes were dropped
  ClcMissingArgument = 7, // a null path
  ClcStopped = 8          // the caller's stop check ended an import: nothing was made
};

enum ClcFileKind : int {
  ClcKindUnknown = 1,
  ClcKindCodelistDatabase = 2,  // .crf
  ClcKindIvra = 3,              // .ivr
  ClcKindTesk8 = 4,             // .tesk, 8-character words
  ClcKindTesk16 = 5,            // .tesk, 16-character words
  ClcKindCde = 6,               // .cde
  ClcKindFormat = 7             // .frt
};

enum ClcContent : int {
  ClcPoints = 0x01,
  ClcCodelist = 0x02,
  ClcFormat = 0x04,
  ClcNewerFormat = 0x08  // set together with ClcFormat
};

int ClcClassifyFile(const char* path, int* kind, int* flags);
int ClcWriteCodelistTesk(const char* crfPath, const char* teskPath, const char* errorFile, int flags);
int ClcExportCodelistIvra(const char* crfPath, const char* ivrPath, const char* errorFile, int flags);
int ClcAnalyseIvraFile(const char* ivrPath, const char* crfPath, const char* errorFile, int flags);
int ClcCheckIvraFile(const char* ivrPath, const char* teskPath, const char* errorFile, int flags);
int ClcConvertFileTesk(const char* cdePath, const char* teskPath, const char* errorFile, int flags);
int ClcImportCdeCodelist(const char* teskPath, const char* crfPath, const char* errorFile, int flags);

// The producer text every later interchange export writes into its header (at most 63
// bytes are kept, never half a character); initially "Ivra Converter, Version 1.0".
int ClcSetBanner(const char* text);
// Why the last function that failed could not make its output, as the file system said it
// ("cannot write /t/a.crf: it is open in this program"); empty when it gave no reason. The
// reason is handed over once: taking it clears it.
std::string ClcTakeFailureReason();

// While it lives, the imports (ClcAnalyseIvraFile, ClcConvertFileTesk, ClcImportCdeCodelist)
// ask stop between the records they read, from the thread they run on; once it answers
// true the import ends with ClcStopped, its target and the caller's error file as they were.
class ClcStopCheck {
 public:
  explicit ClcStopCheck(std::function<bool()> stop);
  ~ClcStopCheck();
  ClcStopCheck(const ClcStopCheck&) = delete;
  ClcStopCheck& operator=(const ClcStopCheck&) = delete;
};

// The current local time (from the process clock) as MJD, whole seconds.
double ClcCurrentMjd();

// Buffers of ClcSplitPath hold at most this many bytes with their end.
inline constexpr int kClcPathSize = 260;
// Splits a path into its drive and folder (with the last separator), the file name
// without extension, and the extension with its dot. ClcMissingArgument for a null
// argument, ClcFailed when a part does not fit its buffer.
int ClcSplitPath(const char* path, char* folder, char* name, char* extension);

}  // namespace clc
