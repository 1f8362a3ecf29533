#pragma once
// What the upload progress dialog offers the reporter: the program's dialog implements it,
// tests record the calls. The engine never sees a window.

#include <string>

namespace upload {

// The dialog's parts that a step switches on or off.
enum class ProgressPanel { Connecting, Erasing, Bar, Working };

class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  // Creates the dialog's window (hidden panels are the reporter's business).
  virtual void openWindow() = 0;
  virtual void closeWindow() = 0;
  // A step starts: the bar's total and the item text (UTF-8: a file's name as the file system
  // holds it, or an engine text decoded once by the reporter).
  virtual void setProgress(int total, const std::string& itemText) = 0;
  virtual void stepProgress(int position) = 0;
  virtual void enableCancel(bool enabled) = 0;
  virtual void showPanel(ProgressPanel panel, bool shown) = 0;
  // caption is GBK.
  virtual void setCaption(const std::string& caption) = 0;
  virtual void update() = 0;
  // Removes and dispatches at most one waiting window message.
  virtual void pumpOneMessage() = 0;
};

}  // namespace upload
