#pragma once
// The launchers' About box: the program's icon, its name with the version, and OK.

#include "launchers/LauncherBuild.h"
#include "platform/ui/Dialog.h"

#include <QIcon>

namespace launchers {

class CAboutDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 100;

  CAboutDlg(const LauncherBuild& build, const QIcon& icon, QWidget* parent = nullptr);

 protected:
  void BuildTemplate() override;

 private:
  const LauncherBuild& build_;
  QIcon icon_;
};

// The About box's caption: the system menu's item without its mnemonic and dots
// ("关于 Terrak(&A)..." gives "关于 Terrak").
QString aboutCaption(const QString& menuText);

}  // namespace launchers
