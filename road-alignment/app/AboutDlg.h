#pragma once
// CAboutDlg: "关于 Halvo", the program's icon and "Halvo <version> 版".

#include "platform/ui/Dialog.h"

namespace halvo {

class CAboutDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

 protected:
  void BuildTemplate() override;
};

}  // namespace halvo
