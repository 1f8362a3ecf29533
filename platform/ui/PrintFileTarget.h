#pragma once
// The file a print job writes. Qt's PDF and print engines keep their write errors to
// themselves (a full disk leaves a cut file and a job that "succeeded"), so a printer that
// writes a file writes it into memory (platform/fs MemoryFile), and once the job is whole its
// bytes replace the file named through platform/fs's replacement, which reports a full disk
// and keeps the old file. A file that may not be replaced (a FIFO, a device, a folder, a
// read-only file, a file open in this or another program, also behind a link) is refused
// before anything opens it, so no print waits on a FIFO. A printer without a file is left as
// it is.

#include "platform/fs/Result.h"

#include <QString>
#include <memory>
#include <string>

class QPainter;
class QPrinter;

namespace platform::fs {
class MemoryFile;
}

namespace platform::ui {

class PrintFileTarget {
 public:
  // Points printer at the memory file (unless the file is refused).
  explicit PrintFileTarget(QPrinter& printer);
  // The printer gets its file name back; a job not committed leaves the file as it was.
  ~PrintFileTarget();
  PrintFileTarget(const PrintFileTarget&) = delete;
  PrintFileTarget& operator=(const PrintFileTarget&) = delete;

  // The file the printer was given; empty for a printer without one.
  const QString& fileName() const { return given_; }
  // Why the printer's file must not be written; empty when it may (or there is none).
  const std::string& refusal() const { return refusal_; }
  // Ends the painter's job; only when its engine says the job is whole do the bytes replace
  // the printer's file. A failure names the file (or the printer) and the reason.
  fs::Result finish(QPainter& painter);
  // The job was abandoned or its engine failed: the printer's file stays as it was.
  void discard();

 private:
  QPrinter& printer_;
  QString given_;
  std::unique_ptr<fs::MemoryFile> memory_;
  std::string refusal_;
};

}  // namespace platform::ui
