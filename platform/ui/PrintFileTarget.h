#pragma once
// The file a print job writes: a printer that writes a PDF file writes it under a hidden name
// beside the file it was given, and the finished file replaces that file only when the job
// is complete (platform/fs's ReplacementFile); a file that may not be replaced (a FIFO, a
// device, a folder, a read-only file, also behind a link) is refused before anything opens
// it, so no print waits on a FIFO. A printer without a file is left as it is. A hidden file
// whose path Qt cannot name (a folder named in GBK bytes) is written through a descriptor
// opened by its bytes.

#include "platform/fs/Result.h"

#include <QString>
#include <memory>
#include <string>

class QPrinter;

namespace platform::fs {
class ReplacementFile;
}

namespace platform::ui {

class PrintFileTarget {
 public:
  // Points printer at the hidden file (unless the file is refused).
  explicit PrintFileTarget(QPrinter& printer);
  // The printer gets its file name back; a replacement not committed is removed.
  ~PrintFileTarget();
  PrintFileTarget(const PrintFileTarget&) = delete;
  PrintFileTarget& operator=(const PrintFileTarget&) = delete;

  // The file the printer was given; empty for a printer without one.
  const QString& fileName() const { return given_; }
  // Why the printer's file must not be written; empty when it may (or there is none).
  const std::string& refusal() const { return refusal_; }
  // Once the painter has ended the job: the finished file replaces the printer's file.
  fs::Result commit();
  // The job was abandoned: the printer's file stays as it was.
  void discard();

 private:
  QPrinter& printer_;
  QString given_;
  std::unique_ptr<fs::ReplacementFile> replacement_;
  std::string refusal_;
  // Open on the hidden file while the printer writes it through /proc/self/fd; -1 otherwise.
  int descriptor_ = -1;
};

}  // namespace platform::ui
