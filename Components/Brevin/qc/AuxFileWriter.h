#pragma once
// Writes an RTK auxiliary file: marker number, position offset and column titles go to the
// target file, the correction lines collect in a private temporary file and follow the
// header when the writer completes (at Complete or destruction), whatever the order of the
// calls. Lines end in CR LF; the last line has no line end.
//
// The first write that fails (target or temporary file) is kept with the file's name and
// the reason, for the caller to ask for, and goes to the Basics trace.

#include "Components/Basics/FileWriteBuffer.h"
#include "Components/Basics/StreamToFileWriter.h"

#include <cstdint>
#include <string>

class CAuxFileWriter : public CStreamToFileWriter {
 public:
  static constexpr unsigned long kTemporaryBufferSize = 65536;

  // Makes the temporary file (mkstemp in the process's private temporary folder).
  CAuxFileWriter();
  // A copy gets a temporary file of its own and no target file, and takes the flags: the
  // files of the source are completed and deleted by the source alone.
  CAuxFileWriter(const CAuxFileWriter& other);
  CAuxFileWriter& operator=(const CAuxFileWriter& other);
  ~CAuxFileWriter() override;

  int Init(const char* fileName) override;
  // Once only: lines 1 and 2 ("One way (Rover)", the marker number).
  virtual void PutMarkerNumber(std::int32_t marker);
  // Only after the marker and once: the position offset lines and the column titles.
  virtual void PutLocation(double latitude, double longitude, double height);
  // One correction line: NaN corrections and -1 integers leave their columns empty.
  virtual void PutCorrectionLine(float time, const double* corrections, const std::int32_t* integers,
                                 std::int32_t count);

  // Completes the target file as the destructor would (missing header lines with 0, the
  // correction lines, close) and deletes the temporary file; false when a write failed.
  bool Complete();
  // "<file>: <reason>" of the first write that failed; empty when none did.
  const CString& GetWriteError() const { return writeError_; }

 private:
  void MakeTemporaryFile();
  bool WriteTarget(const std::string& text);
  void AppendTemporaryToTarget();
  void RecordFailure(const CString& file, int error);
  void RecordFailure(const CString& file, const std::string& reason);

  CFileWriteBuffer temporary_;
  CString temporaryName_;
  bool markerWritten_ = false;
  bool locationWritten_ = false;
  bool completed_ = false;
  CString targetName_;
  CString writeError_;
};
