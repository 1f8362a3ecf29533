#pragma once
// CBrowseDialog: chooses a folder. DoModal answers IDOK (1) when the user confirmed one;
// GetPath gives it (native path, the disk's bytes) while the dialog object lives. The suite's
// file dialog (platform/ui FileDialog.h) shows the folders by their bytes.

#include <QString>
#include <string>

class QWidget;

class CBrowseDialog {
 public:
  CBrowseDialog(const std::string& initialFolder, const char* secondText, unsigned flags, const QString& title,
                QWidget* parent);
  int DoModal();
  const char* GetPath() const { return path_.c_str(); }

 private:
  std::string initialFolder_;
  QString title_;
  QWidget* parent_;
  std::string path_;
};
