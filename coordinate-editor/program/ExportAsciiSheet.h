#pragma once
// The ASCII export property sheet: a general page (heading row, head and end texts) and a
// column page (X,Y, H, code, attributes 1 to 8). Both pages read their last choices from
// "Mirel.INI" when they are made and write them back on OK; Cancel writes nothing.

#include "coordinate-editor/points/AsciiExportSettings.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <string>

namespace mirel {

enum ExportAsciiId : unsigned {
  IDD_EXPORT_ASCII_POINTS = 102,
  IDD_EXPORT_ASCII_GENERAL = 144,
  IDS_EXPORT_ASCII_CAPTION = 61548,
  IDC_EXPORT_XY = 1004,
  IDC_EXPORT_H = 1005,
  IDC_EXPORT_CODE = 1006,
  IDC_EXPORT_ATTRIBUTE1 = 1007,  // to 1014 for attribute 8
  IDC_EXPORT_HEADING = 1016,
  IDC_EXPORT_HEAD_TEXT = 1017,
  IDC_EXPORT_END_TEXT = 1018,
};

}  // namespace mirel

class CExportASCIIGenPropPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  CExportASCIIGenPropPage();
  void OnOK() override;

  int m_bHeading = 1;
  std::string m_strFooter;
  std::string m_strHeading;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};

class CExportASCIIPointsPropPage : public platform::ui::PropertyPage {
  Q_OBJECT

 public:
  CExportASCIIPointsPropPage();
  void OnOK() override;

  int m_bAttribute[8] = {};
  int m_bCode = 0;
  int m_bXY = 0;
  int m_bH = 0;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};

class CExpASCIIPropSheet : public platform::ui::PropertySheet {
  Q_OBJECT

 public:
  CExpASCIIPropSheet(const QString& caption, QWidget* parent = nullptr, int selectPage = 0);

  CExportASCIIGenPropPage m_generalPage;
  CExportASCIIPointsPropPage m_pointsPage;

 protected:
  int OnCreate() override;
};
