#pragma once
// The drivers' asker port on the program's dialogs (CEnterName, COverwriteAppend). A
// question asked on the GUI thread runs its dialog at once; one asked by a worker is handed
// to the GUI thread and waited for, and is answered Cancel as soon as the driver is asked to
// stop (the dialog, when it is up, closes as cancelled), so cancelling a transfer never
// waits on a question nobody will answer.

#include "data-exchange/drivers/DriverPorts.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class ProgramAsker : public QObject, public drivers::AskerPort {
  Q_OBJECT

 public:
  // cancelled: whether the driver asking was asked to stop (any thread calls it).
  ProgramAsker(QWidget* parent, std::function<bool()> cancelled);

  std::optional<std::string> enterName(const std::string& prompt, const std::string& title,
                                       const std::string& proposal,
                                       const std::vector<std::string>& existing) override;
  std::optional<int> overwriteAppend(const std::string& question) override;

 private:
  // Runs dialog on the GUI thread (waiting for it from a worker); -1 is Cancel.
  int ask(const std::function<int(const std::function<bool()>& abandoned)>& dialog);

  QPointer<QWidget> parent_;
  std::function<bool()> cancelled_;
};
