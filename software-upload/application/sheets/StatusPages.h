#pragma once
// The three pages of the instrument status sheet. They show what the sheet read on its one
// connection (the engine's InstrumentStatus.h); a page whose window is made after the
// reading shows it then, one made before it shows it when the sheet hands it over. Without a
// report (a family without a connection, a failed or cancelled reading) the pages keep the
// template texts.

#include "platform/ui/PropertyPage.h"
#include "software-upload/engine/InstrumentStatus.h"

namespace fenlo {

// What the three pages share: the report they show, once there is one.
class CStatusPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  using PropertyPage::PropertyPage;
  // The sheet's reading ended: the page shows report (the sheet keeps it).
  void ShowReport(const upload::StatusReport& report);

 protected:
  bool OnInitDialog() override;
  virtual void Fill(const upload::StatusReport& report) = 0;

 private:
  const upload::StatusReport* report_ = nullptr;
};

class CGeneralStatusPage : public CStatusPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 147;
  enum : int { kName = 1109, kSeries = 1110, kType = 1111, kNumber = 1112 };
  CGeneralStatusPage();

 protected:
  void BuildTemplate() override;
  void Fill(const upload::StatusReport& report) override;
};

class CEnvironmentStatusPage : public CStatusPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 178;
  enum : int {
    kSystemVersion = 1116, kSystemDate = 1117, kBoard = 1118, kLanguage1 = 1119, kLanguage2 = 1120,
    kLanguage3 = 1121, kKrex = 1122, kEdm = 1123, kEdmType = 1124, kScanra = 1211,
    kBoardLabel = 1170, kEdmTypeLabel = 1171, kScanraLabel = 1212,
  };
  CEnvironmentStatusPage();

 protected:
  void BuildTemplate() override;
  void Fill(const upload::StatusReport& report) override;

 private:
  void hideLine(int field, int label);
};

class CSoftwareStatusPage : public CStatusPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 179;
  enum : int { kList = 1114 };
  // A list wider than this takes rows of 77 dashes, else 74.
  static constexpr int kWideListPixels = 350;
  static constexpr int kWideDashes = 77;
  CSoftwareStatusPage();

 protected:
  void BuildTemplate() override;
  void Fill(const upload::StatusReport& report) override;
};

}  // namespace fenlo
