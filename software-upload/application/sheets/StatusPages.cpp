/*
 * Lays out the three status pages and writes a report into their fields. BuildTemplate creates the
 * widgets with placeholder texts and registers them by control id; Fill later finds them through
 * those ids. ShowReport and OnInitDialog both lead to Fill, so the report and the page's window
 * may come in either order. Only a connected report is shown, otherwise the placeholders stay.
 */
#include "software-upload/application/sheets/StatusPages.h"

#include "platform/text/qt/QtText.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>

namespace fenlo {

namespace {

// A label and its value field in the next row of grid; the value shows text until filled.
QLabel* addLine(platform::ui::PropertyPage& page, QGridLayout* grid, const QString& label, const QString& text,
                int fieldId, int labelId, QWidget* area) {
  // An empty QGridLayout already reports one row, so the first line lands in row 1 and row 0 stays
  // empty.
  const int row = grid->rowCount();
  auto* labelWidget = new QLabel(label, area);
  auto* field = new QLabel(text, area);
  grid->addWidget(labelWidget, row, 0);
  grid->addWidget(field, row, 1);
  page.Controls().add(fieldId, field);
  // Only a label that has to be reached later, to hide its line, needs an id; 0 leaves it
  // unregistered.
  if (labelId != 0) page.Controls().add(labelId, labelWidget);
  return field;
}

// The list's tab stops, in dialog units (a quarter of the average character width).
void setTabStops(QPlainTextEdit& box) {
  // With an average character width of 8 pixels a unit is 2 pixels, so the stop at 66 lies at 132
  // pixels and the one at 165 at 330.
  const double unit = QFontMetrics(box.font()).averageCharWidth() / 4.0;
  QTextOption option = box.document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  for (int stop : {66, 67, 109, 140, 165}) tabs.append(QTextOption::Tab(stop * unit, QTextOption::LeftTab));
  option.setTabs(tabs);
  option.setWrapMode(QTextOption::NoWrap);
  box.document()->setDefaultTextOption(option);
  box.setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Report texts are GBK bytes and have to be converted before a widget shows them.
void setField(platform::ui::PropertyPage& page, int id, const std::string& gbk) {
  page.SetDlgItemText(id, platform::text::fromGbk(gbk));
}

}  // namespace

void CStatusPage::ShowReport(const upload::StatusReport& report) {
  // Stored before the window is tested, so that a page not yet created finds it in OnInitDialog.
  // Only the address is kept: the report must outlive the page's use of it.
  report_ = &report;
  if (IsWindowCreated() && report.connected) Fill(report);
}

bool CStatusPage::OnInitDialog() {
  PropertyPage::OnInitDialog();
  // Null here means the reading has not ended yet; ShowReport then does the filling.
  if (report_ != nullptr && report_->connected) Fill(*report_);
  return true;
}

CGeneralStatusPage::CGeneralStatusPage() : CStatusPage(kTemplate) {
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

void CGeneralStatusPage::Fill(const upload::StatusReport& report) {
  const upload::GeneralStatus& status = report.general;
  // Each value is optional on its own: one that was not read leaves its placeholder while the
  // others are filled.
  if (status.type) setField(*this, kType, *status.type);
  if (status.number) setField(*this, kNumber, *status.number);
  if (status.series) setField(*this, kSeries, *status.series);
  if (status.name) setField(*this, kName, *status.name);
}

CEnvironmentStatusPage::CEnvironmentStatusPage() : CStatusPage(kTemplate) {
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

// Both ids must have been registered by addLine, so this works only for lines that were given a
// label id.
void CEnvironmentStatusPage::hideLine(int field, int label) {
  GetDlgItem(field)->hide();
  GetDlgItem(label)->hide();
}

void CEnvironmentStatusPage::Fill(const upload::StatusReport& report) {
  const upload::EnvironmentStatus& status = report.environment;
  if (status.systemVersion) {
    setField(*this, kSystemVersion, *status.systemVersion);
    // The date is touched only together with a version. A version without a date clears the date's
    // placeholder instead of leaving it beside a known version.
    setField(*this, kSystemDate, status.systemDate.value_or(std::string()));
  }
  // The board, Scanra and EDM type lines depend on a flag in the report: when it is off, the label
  // goes with the field, so no caption is left without a value.
  if (status.boardShown) setField(*this, kBoard, status.boardSize);
  else hideLine(kBoard, kBoardLabel);
  setField(*this, kLanguage1, status.languages[0]);
  setField(*this, kLanguage2, status.languages[1]);
  setField(*this, kLanguage3, status.languages[2]);
  // This field and the next have no flag, so the report's text replaces the placeholder whenever a
  // connected report arrives.
  setField(*this, kKrex, status.krex);
  setField(*this, kEdm, status.edm);
  if (status.scanraShown) setField(*this, kScanra, status.scanra);
  else hideLine(kScanra, kScanraLabel);
  if (status.edmTypeShown) setField(*this, kEdmType, status.edmType);
  else hideLine(kEdmType, kEdmTypeLabel);
}

CSoftwareStatusPage::CSoftwareStatusPage() : CStatusPage(kTemplate) {
  SetCaption(QStringLiteral("软件"));
}

void CSoftwareStatusPage::BuildTemplate() {
  QWidget* area = TemplateArea();
  auto* layout = new QVBoxLayout(area);
  // Each program takes two lines, name and article number, then version and languages; the
  // heads are the same two rows, in a box with the list's font, frame and tab stops, so each
  // head stands exactly over its column.
  auto* heads = new QPlainTextEdit(area);
  auto* list = new QPlainTextEdit(area);
  for (QPlainTextEdit* box : {heads, list}) {
    box->setReadOnly(true);
    setTabStops(*box);
    layout->addWidget(box);
  }
  // Two tabs pass the close stops at 66 and 67 units, so the second column starts at 67 as long as
  // the first text is narrower than 66.
  heads->setPlainText(QStringLiteral("名称\t\tArt.No.\n版本\t\t语言"));
  heads->setFocusPolicy(Qt::NoFocus);
  heads->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  heads->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  heads->setBackgroundRole(QPalette::Window);
  heads->viewport()->setBackgroundRole(QPalette::Window);
  const QFontMetrics metrics(list->font());
  // The space around the text on both sides: a frame of 1 and a document margin of 4 give 2 + 8 =
  // 10 pixels.
  const int frame = 2 * list->frameWidth() + 2 * static_cast<int>(list->document()->documentMargin());
  // Exactly the two head rows: a line spacing of 16 with a frame of 10 gives 32 + 10 + 2 = 44
  // pixels.
  heads->setFixedHeight(2 * metrics.lineSpacing() + frame + 2);
  // Wide enough for a program's whole row of dashes without a scroll bar.
  list->setMinimumWidth(metrics.horizontalAdvance(QString(kWideDashes, QLatin1Char('-'))) + frame +
                        list->verticalScrollBar()->sizeHint().width() + metrics.averageCharWidth() * 2);
  list->setMinimumHeight(8 * metrics.lineSpacing() + frame);
  // With no horizontal bar and no wrapping, a row wider than the list is cut off, which is why the
  // minimum width above matters.
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Index 1 is the list, so extra height goes to it and the heads keep their fixed height.
  layout->setStretch(1, 1);
  SetControl(kList, list);
}

void CSoftwareStatusPage::Fill(const upload::StatusReport& report) {
  // The list is at least as wide as its minimum before the sheet has laid it out.
  const QWidget* list = GetDlgItem(kList);
  // A list still 100 pixels wide with a minimum of 600 counts as 600 and gets the wide rows;
  // exactly 350 counts as narrow. The choice is made once per filling, so a later resize does not
  // change the rows.
  const bool wide = std::max(list->width(), list->minimumWidth()) > kWideListPixels;
  SetDlgItemText(kList, platform::text::fromGbk(upload::SoftwareListText(report.programs, report.family, wide)));
}

}  // namespace fenlo
