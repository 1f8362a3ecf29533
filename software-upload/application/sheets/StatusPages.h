#pragma once
// The three pages of the instrument status sheet. Each reads the instrument when it is
// first shown in a run of the sheet, through a connection of its own (families 0, 1 and 4;
// the others keep the template texts), and shows what the engine's InstrumentStatus reads.

#include "platform/ui/PropertyPage.h"
#include "software-upload/application/document/EngineSession.h"

namespace fenlo {

class CGeneralStatusPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 147;
  enum : int { kName = 1109, kSeries = 1110, kType = 1111, kNumber = 1112 };
  explicit CGeneralStatusPage(const InstrumentLink& link);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  const InstrumentLink& link_;
};

class CEnvironmentStatusPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 178;
  enum : int {
    kSystemVersion = 1116, kSystemDate = 1117, kBoard = 1118, kLanguage1 = 1119, kLanguage2 = 1120,
    kLanguage3 = 1121, kKrex = 1122, kEdm = 1123, kEdmType = 1124, kScanra = 1211,
    kBoardLabel = 1170, kEdmTypeLabel = 1171, kScanraLabel = 1212,
  };
  explicit CEnvironmentStatusPage(const InstrumentLink& link);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  void hideLine(int field, int label);
  const InstrumentLink& link_;
};

class CSoftwareStatusPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 179;
  enum : int { kList = 1114 };
  // A list wider than this takes rows of 77 dashes, else 74.
  static constexpr int kWideListPixels = 350;
  static constexpr int kWideDashes = 77;
  explicit CSoftwareStatusPage(const InstrumentLink& link);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  const InstrumentLink& link_;
};

}  // namespace fenlo
