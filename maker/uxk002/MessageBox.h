#pragma once
// CMessageBox: a message box with a name that the user can silence with "do not show
// again" when answering OK (or Yes); from then on (in every later run too) it is not shown
// and answers that. A box left with Cancel (or No) is asked again next time. The silenced
// names live in the program's profile (platform/prompt).

#include "platform/prompt/Question.h"

#include <QString>
#include <string>

class QWidget;

class CMessageBox {
 public:
  explicit CMessageBox(const std::string& name) : name_(name) {}
  // A notice; type: an MB_ICON... value. Answers IDOK.
  int Show(QWidget* owner, const QString& text, const QString& caption, unsigned type);
  // A question, its buttons and default as question states them. Answers IDOK, IDCANCEL, ...
  int Show(QWidget* owner, const platform::prompt::Question& question, const QString& text, const QString& caption,
           unsigned type);
  const std::string& Name() const { return name_; }

 private:
  int ShowMessage(QWidget* owner, const platform::prompt::Question* question, const QString& text,
                  const QString& caption, unsigned type);

  std::string name_;
};
