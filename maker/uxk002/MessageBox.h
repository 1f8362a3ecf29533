#pragma once
// CMessageBox: a message box with a name that the user can silence with "do not show
// again" when answering OK (or Yes); from then on (in every later run too) it is not shown
// and answers that. A box left with Cancel (or No) is asked again next time. The silenced
// names live in the program's profile (platform/prompt).

#include <QString>
#include <string>

class QWidget;

class CMessageBox {
 public:
  explicit CMessageBox(const std::string& name) : name_(name) {}
  // type: MB_OK, MB_OKCANCEL, ... with an MB_ICON... value. Answers IDOK, IDCANCEL, ...
  int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type);
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};
