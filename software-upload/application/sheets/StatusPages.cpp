#include "software-upload/application/sheets/StatusPages.h"

#include "platform/text/qt/QtText.h"
#include "software-upload/engine/InstrumentStatus.h"
#include "software-upload/engine/UploadUiPort.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextOption>

namespace fenlo {

namespace {

// A label and its value field in the next row of grid; the value shows text until filled.
QLabel* addLine(platform::ui::PropertyPage& page, QGridLayout* grid, const QString& label, const QString& text,
                int fieldId, int labelId, QWidget* area) {
  const int row = grid->rowCount();
  auto* labelWidget = new QLabel(label, area);
  auto* field = new QLabel(text, area);
  grid->addWidget(labelWidget, row, 0);
  grid->addWidget(field, row, 1);
  page.Controls().add(fieldId, field);
  if (labelId != 0) page.Controls().add(labelId, labelWidget);
  return field;
}

void setField(platform::ui::PropertyPage& page, int id, const std::string& gbk) {
  page.SetDlgItemText(id, platform::text::fromGbk(gbk));
}

}  // namespace

CGeneralStatusPage::CGeneralStatusPage(const InstrumentLink& link) : PropertyPage(kTemplate), link_(link) {
  SetCaption(QStringLiteral("常规"));
}

void CGeneralStatusPage::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const QString unknown = QStringLiteral("未知");
  addLine(*this, grid, QStringLiteral("系列："), unknown, kSeries, 0, TemplateArea());
  addLine(*this, grid, QStringLiteral("Type："), unknown, kType, 0, TemplateArea());
  addLine(*this, grid, QStringLiteral("名称："), unknown, kName, 0, TemplateArea());
  addLine(*this, grid, QStringLiteral("序列号："), unknown, kNumber, 0, TemplateArea());
}

bool CGeneralStatusPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  upload::StatusConnection connection(link_.port, link_.baudRate, link_.family);
  if (!connection.connected()) return true;
  const upload::GeneralStatus status = upload::ReadGeneralStatus();
  if (status.type) setField(*this, kType, *status.type);
  if (status.number) setField(*this, kNumber, *status.number);
  if (status.series) setField(*this, kSeries, *status.series);
  if (status.name) setField(*this, kName, *status.name);
  return true;
}

CEnvironmentStatusPage::CEnvironmentStatusPage(const InstrumentLink& link) : PropertyPage(kTemplate), link_(link) {
  SetCaption(QStringLiteral("运行环境"));
}

void CEnvironmentStatusPage::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  QWidget* area = TemplateArea();
  const QString unknown = QStringLiteral("未知");
  const QString notLoaded = QStringLiteral("没装载");
  addLine(*this, grid, QStringLiteral("系统软件："), unknown, kSystemVersion, 0, area);
  addLine(*this, grid, QString(), QStringLiteral("数据未知"), kSystemDate, 0, area);
  addLine(*this, grid, QStringLiteral("板类型："), unknown, kBoard, kBoardLabel, area);
  addLine(*this, grid, QStringLiteral("系统语言："), QString(), kLanguage1, 0, area);
  addLine(*this, grid, QString(), QString(), kLanguage2, 0, area);
  addLine(*this, grid, QString(), QString(), kLanguage3, 0, area);
  addLine(*this, grid, QStringLiteral("Krex-固件："), notLoaded, kKrex, 0, area);
  addLine(*this, grid, QStringLiteral("EDM-固件："), notLoaded, kEdm, 0, area);
  addLine(*this, grid, QStringLiteral("EDM-类型："), notLoaded, kEdmType, kEdmTypeLabel, area);
  addLine(*this, grid, QStringLiteral("Scanra固件:"), notLoaded, kScanra, kScanraLabel, area);
}

void CEnvironmentStatusPage::hideLine(int field, int label) {
  GetDlgItem(field)->hide();
  GetDlgItem(label)->hide();
}

bool CEnvironmentStatusPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  upload::WaitCursor wait;
  upload::StatusConnection connection(link_.port, link_.baudRate, link_.family);
  if (!connection.connected()) return true;
  const upload::EnvironmentStatus status = upload::ReadEnvironmentStatus(link_.family);
  if (status.systemVersion) {
    setField(*this, kSystemVersion, *status.systemVersion);
    setField(*this, kSystemDate, status.systemDate.value_or(std::string()));
  }
  if (status.boardShown) setField(*this, kBoard, status.boardSize);
  else hideLine(kBoard, kBoardLabel);
  setField(*this, kLanguage1, status.languages[0]);
  setField(*this, kLanguage2, status.languages[1]);
  setField(*this, kLanguage3, status.languages[2]);
  setField(*this, kKrex, status.krex);
  setField(*this, kEdm, status.edm);
  if (status.scanraShown) setField(*this, kScanra, status.scanra);
  else hideLine(kScanra, kScanraLabel);
  if (status.edmTypeShown) setField(*this, kEdmType, status.edmType);
  else hideLine(kEdmType, kEdmTypeLabel);
  return true;
}

CSoftwareStatusPage::CSoftwareStatusPage(const InstrumentLink& link) : PropertyPage(kTemplate), link_(link) {
  SetCaption(QStringLiteral("软件"));
}

void CSoftwareStatusPage::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  QWidget* area = TemplateArea();
  int column = 0;
  for (const char* label : {"名称", "Art.No.", "版本", "语言"})
    grid->addWidget(new QLabel(QString::fromUtf8(label), area), 0, column++);
  auto* list = new QPlainTextEdit(area);
  list->setReadOnly(true);
  list->setWordWrapMode(QTextOption::NoWrap);
  // Tab stops at 66, 67, 109, 140 and 165 dialog units: one tab distance of about 66 units.
  list->setTabStopDistance(QFontMetrics(list->font()).averageCharWidth() * 66 / 4.0);
  grid->addWidget(list, 1, 0, 1, column);
  SetControl(kList, list);
}

bool CSoftwareStatusPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  upload::WaitCursor wait;
  upload::StatusConnection connection(link_.port, link_.baudRate, link_.family);
  if (!connection.connected()) return true;
  const bool wide = GetDlgItem(kList)->width() > 350;
  SetDlgItemText(kList, platform::text::fromGbk(upload::ReadSoftwareList(link_.family, wide)));
  return true;
}

}  // namespace fenlo
