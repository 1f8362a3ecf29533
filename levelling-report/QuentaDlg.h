#pragma once
// Quenta's main dialog: the level data file, its routes and the picked route's rows, the
// levelling order, the report header, and the commands that read a file, pick a route,
// delete rows and make the report. Enter and Escape never close it; only closing the
// window does, and with it the program.

#include "levelling-report/core/LevelFile.h"
#include "levelling-report/core/Levelling.h"
#include "platform/fs/OpenFiles.h"
#include "platform/ui/Dialog.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::ui {
class WorkProgress;
}

namespace quenta {

using WorkProgress = platform::ui::WorkProgress;

class CQuentaDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 102;
  enum ControlId {
    kDataList = 1000, kFileEdit = 1001, kOpenData = 1002, kGenerateReport = 1003, kSecondOrderButton = 1005,
    kThirdOrderButton = 1006, kDeleteRows = 1007, kStationStGo = 1008, kStationEnGo = 1009, kYear = 1010,
    kMonth = 1011, kDay = 1012, kStationStBack = 1013, kStationEnBack = 1014, kWeather = 1015,
    kFourthOrderButton = 1016, kHourSt = 1017, kMinSt = 1018, kHourEn = 1019, kImaging = 1020, kMinEn = 1021,
    kTemperature = 1022, kCloud = 1024, kRoad = 1025, kWind = 1026, kSunLocation = 1027, kRouteList = 1028,
  };

  // programFolder: where the report templates lie (the executable's folder when empty).
  explicit CQuentaDlg(QWidget* parent = nullptr, QString programFolder = {});
  ~CQuentaDlg() override;

  // Command 1002: asks for a file, then reads it.
  void OnOpenData();
  // Reads the level data file at path (UTF-8) into the routes.
  void OpenDataFile(const QString& path);
  // Click in the route list: shows the route at the selection and recognises its order.
  void OnRouteClick();
  // Command 1007: deletes the selected rows of the data list after asking.
  void OnDeleteRows();
  // Command 1003: computes the picked route, stores it and opens the report.
  void OnGenerateReport();
  void OnSecondOrder();
  void OnThirdOrder();
  void OnFourthOrder();
  void ShowAbout();

  int Order() const { return m_nOrder; }
  QTreeWidget* DataList() const { return m_pDataList; }
  QTreeWidget* RouteList() const { return m_pRouteList; }
  const RouteTable& Routes() const { return m_routes; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  // Enter and Escape do nothing.
  void OnOK() override {}
  void OnCancel() override {}
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // The file the user picks in the open dialog (UTF-8), none on Cancel.
  virtual std::optional<QString> AskDataFile();
  // Opens the report dialog on the stored route.
  virtual void ShowReport(int order);
  // Runs the dialog's long work off the window's thread with its progress (runInBackground).
  virtual bool RunWork(const QString& label, const std::function<void(WorkProgress&)>& work);

 private:
  void onRowEdited(QTreeWidgetItem* item);
  void onHourOrMinuteChanged(std::string& member, int limit);
  // The order buttons' work: the order set and shown, the second-order fields enabled for
  // it only, and the order's button enabled (the others stay as they are).
  void selectOrder(int order);
  // Moves the members into the controls (the dialog's values shown).
  void ShowValues();
  // The data list's rows (GBK); none when the user cancelled gathering them.
  // Puts the picked rows into the data list; false (and the list empty) when the user cancelled.
  bool showRows(const QList<QTreeWidgetItem*>& items);
  std::optional<std::vector<std::string>> dataRows();

  QString m_strProgramFolder;
  // The data file by its bytes (as an edit's text carries a name), and as the field shows it:
  // its drive path as it reads.
  QString m_strFile;
  QString m_strFileShown;
  void setDataFile(const QString& path);
  int m_nOrder = kNoOrder;
  std::string m_sStationStGo, m_sStationEnGo, m_sYear, m_sMonth, m_sDay, m_sStationStBack, m_sStationEnBack;
  std::string m_sHourSt, m_sMinSt, m_sHourEn, m_sMinEn, m_sImaging, m_sTemperature, m_sWeather, m_sCloud;
  std::string m_sRoad, m_sWind, m_sSunLocation;
  RouteTable m_routes;
  // The level data file read, held open while its routes are shown: no report or print of
  // this program replaces it, nor does another program of the suite.
  std::optional<platform::fs::OpenFile> m_dataFile;
  int m_nFilterIndex = 1;

  QTreeWidget* m_pDataList = nullptr;
  QTreeWidget* m_pRouteList = nullptr;
  QButtonGroup* m_pOrderGroup = nullptr;
  bool m_bEditingRows = false;
  int m_nShowing = 0;
};

}  // namespace quenta
