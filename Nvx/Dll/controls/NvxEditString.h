#pragma once
// CNvxEditString: the validated edit for free text; its value is the raw string, its
// display form the text through a format with one "%s" (brackets or a unit around it).

#include "Nvx/Dll/controls/NvxEdit.h"

class NVX_API CNvxEditString : public CNvxEdit {
  DECLARE_DYNCREATE(CNvxEditString)

 public:
  CNvxEditString() = default;
  ~CNvxEditString() override = default;
  CNvxEditString(const CNvxEditString&) = delete;
  CNvxEditString& operator=(const CNvxEditString&) = delete;

  // Only an empty format or one with exactly one "%s" is taken (else FALSE, unchanged).
  BOOL SetDisplayFormat(const CString& format) override;
  using CNvxEdit::SetDisplayFormat;

  CString GetString() override;
  int SetString(const CString& text) override;
  using CNvxInputControl::SetString;
  eState OnValidate(CString* message) override;

  CNvxEditString& operator=(const CString& text) { SetString(text); return *this; }
  CNvxEditString& operator=(const char* text) { SetString(CString(text ? text : "")); return *this; }
  operator CString() { return GetString(); }

 protected:
  BOOL ConvertDisplayToInputPos(int& pos) override;
  void ShowDisplayValue() override;
  void LimitTextDisplayValue() override;

 private:
  CString DisplayForm() const;
};
