#pragma once
// The default texts of the format (dialog 203 "默认值"): header placeholders "@Dd" (float),
// "@Df" (integer) and "@Ds" (string), at most 20 characters each. With 2073 ticked, OK
// also makes the three texts the profile's default values.

#include "format/editor/FormatHeaderPage.h"

class CFormatDefaultsPage : public CFormatHeaderPage {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 203 };
  enum : int { IDC_FLOAT = 2047, IDC_INTEGER = 2048, IDC_STRING = 2049 };

  CFormatDefaultsPage();
  ~CFormatDefaultsPage() override;

  void OnOK() override;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};
