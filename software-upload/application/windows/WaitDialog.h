#pragma once
// CWaitDialog: the small modeless window with two lines of text that Fenlo shows while it
// opens a connection to an instrument (template 182: fields 1015 and 1016, an icon and a
// Cancel button). It is the engine's wait box (IWaitBox); InstallWaitDialog makes the
// serial link show it.

#include "maker/uxk002/DialogEx.h"
#include "software-upload/engine/WaitBoxPort.h"

#include <QString>

namespace fenlo {

class CWaitDialog : public CDialogEx, public upload::IWaitBox {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 182;
  static constexpr int kFirstLine = 1015;
  static constexpr int kSecondLine = 1016;

  explicit CWaitDialog(QWidget* parent = nullptr);
  ~CWaitDialog() override;

  // Creates the window modelessly (no parent) and empties both lines.
  bool Create() override;
  // Cancel shown or hidden, the window centred and shown and redrawn at once, both lines
  // loaded from the string table.
  bool Show(unsigned firstTextId, unsigned secondTextId, bool withCancel) override;
  bool Hide() override;
  // Cancel and Escape tell the waiting work to end (finished, rejected) and leave the box on
  // the screen, its Cancel off, until the work has ended and hides it: the user's input stays
  // held until then, so no window behind it looks ready before it takes keys again.
  void done(int result) override;

  QString firstLine() const { return first_; }
  QString secondLine() const { return second_; }

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  QString first_;
  QString second_;
};

// Makes the engine's serial link show a CWaitDialog while it wakes an instrument.
void InstallWaitDialog();

}  // namespace fenlo
