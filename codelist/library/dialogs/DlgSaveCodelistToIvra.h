#pragma once
// CDlgSaveCodelistToIvra: the save dialog that names the interchange file (.ivr) the
// current code list is exported to. It only chooses the path.

#include "maker/uxk002/CustomFileDialog.h"

#include <string>

class CDlgSaveCodelistToIvra : public CCustomFileDialog {
  Q_OBJECT

 public:
  // fileName: the code list's name (engine text); filterId: the preferred filter's string.
  CDlgSaveCodelistToIvra(unsigned templateId, const char* unused, const std::string& fileName, unsigned filterId,
                         QWidget* parent = nullptr);

  // The filter a string of the library gives when it names ".ivr", else the built-in one.
  static QString FilterFor(const QString& preferred);

 private:
  unsigned filterId_;
};
