#pragma once
// CDlgSaveCodelistToIvra: the save dialog that names the interchange file (.ivr) the
// current code list is exported to. It only chooses the path; the host's check of the chosen
// file runs before the replace question, so a name the export cannot carry is refused before
// the user is asked to replace anything.

#include "maker/uxk002/CustomFileDialog.h"

#include <functional>
#include <string>

class CDlgSaveCodelistToIvra : public CCustomFileDialog {
  Q_OBJECT

 public:
  // fileName: the code list's name (engine text); filterId: the preferred filter's string.
  CDlgSaveCodelistToIvra(unsigned templateId, const char* unused, const std::string& fileName, unsigned filterId,
                         QWidget* parent = nullptr);

  // The filter a string of the library gives when it names ".ivr", else the built-in one.
  static QString FilterFor(const QString& preferred);

  // accepts gets the chosen file's path (its bytes); false keeps the dialog open, the check
  // having said why.
  void SetExportCheck(std::function<bool(const std::string& nativePath)> accepts) { accepts_ = std::move(accepts); }

 protected:
  int OnFileNameOK() override;

 private:
  unsigned filterId_;
  std::function<bool(const std::string&)> accepts_;
};
