#pragma once
// CAboutDialog: the program's about box: its name and version ("Dralo Version 2.12") from the
// application object, which the program's start-up (platform/ui Application) gives them.

#include "maker/uxk002/DialogEx.h"

class CAboutDialog : public CDialogEx {
  Q_OBJECT

 public:
  // module: another module's resources; null for the calling program.
  explicit CAboutDialog(const void* module = nullptr, QWidget* parent = nullptr);

 protected:
  void BuildTemplate() override;
};
