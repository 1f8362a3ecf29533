#pragma once
// CCommSettingsDlg: the serial settings of the link ("设置通讯参数"): port, baud rate, data
// bits (which decide the parity), stop bits and end characters.

#include "platform/ui/Dialog.h"
#include "road-alignment/engine/RecordLink.h"

#include <string>

namespace halvo {

class CCommSettingsDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  explicit CCommSettingsDlg(QWidget* parent = nullptr);

  // The results after OK.
  LinkSettings settings() const { return settings_; }
  const std::string& endCharacters() const { return endCharacters_; }

  // The port names of the registry's serial-port map, or "COM1" to "COM8" without any.
  static QStringList registeredPorts();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void onDataBitsChanged(const QString& text);

  LinkSettings settings_;
  std::string endCharacters_;
};

}  // namespace halvo
