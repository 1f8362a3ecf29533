/*
 * Puts the levelling report together and shows it in a dialog. The kind chosen beforehand selects
 * both the template file and the set of parameters; when the dialog starts, OpenReport reads the
 * template, then the database on a background thread, and fills the parameters and station rows.
 * The dialog owns the finished Report while the viewer only holds a pointer to it, so the viewer
 * is always emptied before the report is released. The kind and the data file have to be set
 * before the dialog is initialised.
 */
#include "levelling-report/ReportDlg.h"

#include "levelling-report/BackgroundWork.h"
#include "levelling-report/LevraTables.h"
#include "levelling-report/QuentaTexts.h"
#include "levelling-report/ReportViewer.h"
#include "levelling-report/core/LevraSchema.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/process/Launch.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/qt/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>

namespace quenta {
namespace {

// Parameter fields and the Info_tbl column each takes, in the order they are set.
constexpr std::array<std::pair<const char*, const char*>, 18> kSecondOrderHeader = {{
    {"sStationStGo", "sStationStGo"}, {"sStationEnGo", "sStationEnGo"}, {"sStationStBack", "sStationStBack"},
    {"sStationEnBack", "sStationEnBack"}, {"sWeather", "sWeather"}, {"sImaging", "sImaging"},
    {"sRoad", "sRoad"}, {"sWind", "sWind"}, {"sSun", "sSunLocation"}, {"sYear", "sYear"},
    {"sMonth", "sMonth"}, {"sDay", "sDay"}, {"sHourSt", "sHourSt"}, {"sMinSt", "sMinSt"},
    {"sHourEn", "sHourEn"}, {"sMinEn", "sMinEn"}, {"sCloud", "sCloud"}, {"sTemperature", "sTemperature"},
}};
// Each name is both the parameter and the Info_tbl column. Road, wind, sun, cloud and temperature
// are set for the second order only.
constexpr std::array<const char*, 13> kThirdFourthHeader = {
    "sStationStGo", "sStationEnGo", "sStationStBack", "sStationEnBack", "sWeather", "sImaging", "sYear",
    "sMonth",       "sDay",         "sHourSt",        "sMinSt",         "sHourEn",  "sMinEn"};

QString latin(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// A missing column or an empty value gives an empty string, so the report shows a blank and not a
// zero. Otherwise "12.3456" with "%.2f km" gives "12.35 km".
std::string number(const std::map<QString, QString>& row, const char* column, const char* format) {
  const auto found = row.find(QString::fromLatin1(column));
  if (found == row.end() || found->second.isEmpty()) return {};
  return platform::text::crtFormat(format, found->second.toDouble());
}

}  // namespace

// The share of the screen the dialog takes where it is not maximised.
constexpr double kShareOfScreen = 0.9;

CReportDlg::CReportDlg(QWidget* parent, QString programFolder)
    : platform::ui::Dialog(kTemplate, parent),
      // The program's folder by its bytes (a suite installed in a folder named in GBK bytes
      // too), carried as an edit's text carries a name.
      folder_(programFolder.isEmpty() ? platform::text::fromFileName(platform::process::executableFolder())
                                      : std::move(programFolder)) {
  useQuentaStrings();
  setWindowTitle(QString::fromUtf8("生成报表"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
}

CReportDlg::~CReportDlg() = default;

// Kinds 1 and 2 share a template and are both stored as 1. An unknown kind leaves the earlier
// choice in place, which is -1 at first.
void CReportDlg::SetTemplateKind(int kind) {
  if (kind == 0)
    kind_ = 0;
  else if (kind == 1 || kind == 2)
    kind_ = 1;
  else
    showMessage(kNoTemplate);
}

QString CReportDlg::TemplatePath() const {
  if (kind_ == 0) return QDir(folder_).filePath(QStringLiteral("Second.rpt"));
  if (kind_ == 1) return QDir(folder_).filePath(QStringLiteral("ThirdandFour.rpt"));
  return {};
}

void CReportDlg::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  viewer_ = new CReportViewer(TemplateArea());
  viewer_->setMinimumSize(640, 400);
  layout->addWidget(viewer_, 1);
  SetControl(kViewer, viewer_);
  OkButton()->setText(QString::fromUtf8("退出"));
  OkButton()->setDefault(true);
  CancelButton()->hide();
}

bool CReportDlg::OnInitDialog() {
  platform::ui::Dialog::OnInitDialog();
  // Maximised; where a window manager keeps a dialog at its own size, that size is most of
  // the screen, centred, not the viewer's least.
  if (const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
    // An available area of 1920 x 1040 gives a dialog of 1728 x 936 with its corner at (96, 52).
    // The resize comes first because rect() must already have the new size when the centre is
    // worked out.
    const QRect area = screen->availableGeometry();
    resize(area.size() * kShareOfScreen);
    move(area.center() - rect().center());
  }
  setWindowState(windowState() | Qt::WindowMaximized);
  viewer_->SetReportSource(nullptr);
  viewer_->SetDataFolder(dataFile_.parent_path());
  report_ = OpenReport(TemplatePath());
  if (!report_) {
    showMessage(kReportNotMade);
    return true;
  }
  // SetReportSource only stores the pointer and clears the sheet; ViewReport lays out the pages
  // and draws the first.
  viewer_->SetReportSource(report_.get());
  viewer_->ViewReport();
  return true;
}

// The viewer lets go first, since its laid-out pages refer to the report that reset() destroys.
void CReportDlg::OnOK() {
  viewer_->SetReportSource(nullptr);
  report_.reset();
  EndDialog(platform::ui::IDOK);
}

// The parameters set here follow kind_, not path, so path must name the template of the current
// kind. A null result means no report at all: a partly filled one is dropped on any failure.
std::unique_ptr<Report> CReportDlg::OpenReport(const QString& path) {
  if (path.isEmpty()) {
    showFailure(QString::fromUtf8("没有报表模板"));
    return nullptr;
  }
  const TemplateResult layout = readReportTemplate(platform::text::toFileName(path));
  if (!layout.ok) {
    showFailure(QString::fromStdString(layout.error));
    return nullptr;
  }
  auto report = std::make_unique<Report>(layout.report);

  // The data source is read off the window's thread: a long route has many stations.
  enum class Stage { Info, Result, Stations, Done };
  // Names the step that was being read when the work ended, so that an error is reported at the
  // matching point below. The locals from here to stations are filled by the worker and used here
  // only after runInBackground has returned.
  Stage reached = Stage::Info;
  QString error;
  std::map<QString, QString> info;
  std::map<QString, QString> result;
  std::vector<std::map<std::string, std::string>> stations;
  const bool second = kind_ == 0;
  const bool finished = runInBackground(this, quentaText(kReadingReport), [&](WorkProgress& progress) {
    CLevraTables tables(latin(kLevraDataSource));
    tables.SetStopCheck([&progress] { return progress.stopRequested(); });
    if (!tables.Open() || !tables.ReadFirstRow(latin(kInfoTable), info)) {
      // The worker only stores the error text; the message is shown later, on the window's thread.
      error = tables.Error();
      return;
    }
    reached = Stage::Result;
    // The third and fourth orders have no result parameters, so their result table is not read.
    if (second && !tables.ReadFirstRow(latin(kResultTable), result)) {
      error = tables.Error();
      return;
    }
    reached = Stage::Stations;
    if (!tables.ReadStations(stations, [&](std::size_t done, std::size_t total) {
          progress.setTotal(total);
          progress.setDone(done);
          // Returning false asks the station reading to end early when a stop was requested.
          return !progress.stopRequested();
        })) {
      error = tables.Error();
      return;
    }
    reached = Stage::Done;
  });
  // No message is shown here; OnInitDialog still reports that no report was made.
  if (!finished) return nullptr;
  if (reached == Stage::Info) {
    showFailure(error);
    return nullptr;
  }
  auto set = [&](const char* parameter, const std::string& value) {
    if (report->setParameter(parameter, value)) return true;
    showFailure(path + QString::fromUtf8(": 模板没有参数字段 ") + QString::fromLatin1(parameter));
    return false;
  };
  // A column missing from the row sets its parameter to empty text and is not an error.
  auto infoText = [&](const char* column) {
    const auto found = info.find(QString::fromLatin1(column));
    return found == info.end() ? std::string() : found->second.toStdString();
  };

  if (kind_ == 0) {
    for (const auto& [parameter, column] : kSecondOrderHeader)
      if (!set(parameter, infoText(column))) return nullptr;
    // Checked after the header fields, so a header parameter the template lacks is reported before
    // a failed result table.
    if (reached == Stage::Result) {
      showFailure(error);
      return nullptr;
    }
    if (!set("sDis_Back", number(result, "dDis_Back", "%.2f km")) || !set("sDis_Go", number(result, "dDis_Go", "%.2f km")) ||
        !set("sHeight", number(result, "HeightAvg", "%.5f")))
      return nullptr;
  } else {
    for (const char* parameter : kThirdFourthHeader)
      if (!set(parameter, infoText(parameter))) return nullptr;
  }

  // A failed station read comes last and discards the report, so a table with only some of its
  // stations is not shown.
  if (reached == Stage::Stations) {
    showFailure(error);
    return nullptr;
  }
  for (auto& row : stations) report->addRow(std::move(row));
  return report;
}

}  // namespace quenta
