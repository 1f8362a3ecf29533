#pragma once
// The property sheet the settings page is shown in: OK and Cancel only (no Apply, no Help),
// titled with the caller's caption or "属性表单", run with the library's resources current.
// Callers add their pages with AddPage, run DoModal and delete the sheet.

#include "maker/uxk002/PropertySheetEx.h"

class CMySheet : public CPropertySheetEx {
  Q_OBJECT

 public:
  // caption: code page 936 text from the caller's string table; empty or null gives the
  // default title.
  explicit CMySheet(const char* caption);
  ~CMySheet() override;

  int DoModal() override;
  bool OnInitDialog() override;

 private:
  void RemoveHelpButton();
};
