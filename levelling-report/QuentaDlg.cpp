/*
 * Runs the main window, from choosing a level file to opening its report. Opening a file fills
 * m_routes and the route list; clicking a route turns its lines into editable rows; making the
 * report reads those rows back, computes the levelling, stores it and opens the report dialog.
 * Header values live in members that UpdateData moves to and from the controls, and ShowValues
 * overwrites whatever is typed but not yet read. m_bEditingRows and m_nShowing keep the program's
 * own changes from being handled as the user's.
 */
#include "levelling-report/QuentaDlg.h"

#include "levelling-report/BackgroundWork.h"
#include "levelling-report/LevraTables.h"
#include "levelling-report/QuentaAboutBox.h"
#include "levelling-report/QuentaTexts.h"
#include "levelling-report/ReportDlg.h"
#include "levelling-report/core/LevraSchema.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PumpedProgress.h"
#include "platform/ui/SelectedRows.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <ctime>
#include <filesystem>

namespace quenta {
namespace {

// Each data row keeps its GBK bytes under this role beside the Unicode text on show. Computing
// reads these bytes, not the text, so whatever changes one must change the other.
constexpr int kGbkRole = Qt::UserRole;

QTreeWidget* makeList(QWidget* parent, const QString& heading, int width) {
  auto* list = new QTreeWidget(parent);
  list->setColumnCount(1);
  list->setHeaderLabels({heading});
  list->setRootIsDecorated(false);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->header()->resizeSection(0, width);
  list->setUniformRowHeights(true);
  return list;
}

// Writes the computed route in one transaction: empty when stored, the data source's error
// text when it failed, nothing when stopped (then nothing changed).
std::optional<QString> storeRoute(const Levelling& levelling, const InfoTexts& info, int order, WorkProgress& progress) {
  CLevraTables tables(QString::fromLatin1(kLevraDataSource.data(), qsizetype(kLevraDataSource.size())));
  tables.SetStopCheck([&progress] { return progress.stopRequested(); });
  progress.setTotal(levelling.stations.size());
  // The chain ends at the first step that fails, and stored then skips the later writing, so
  // control falls through to the rollback. The tables are cleared inside the transaction, so a
  // rollback restores them.
  bool stored = tables.Open() && tables.Begin() && tables.ClearTables() && tables.WriteInfo(info);
  // Only the second order gets a result row. The one route length fills both directions: a routeKm
  // of 3.2 gives disGo 3.2 and disBack 3.2.
  if (stored && order == kSecondOrder) {
    ResultValues result;
    result.stationSt = info[0];
    result.stationEn = info[1];
    result.disGo = result.disBack = levelling.routeKm;
    result.heightAvg = levelling.routeHeightMetres;
    stored = tables.WriteResult(result);
  }
  for (std::size_t i = 0; stored && i < levelling.stations.size(); ++i) {
    // Checked before each station: a stop seen at i = 4 rolls back four observations together with
    // the clearing and the info.
    if (progress.stopRequested()) {
      tables.Rollback();
      return std::nullopt;
    }
    stored = tables.WriteObservation(levelling.stations[i]);
    progress.setDone(i + 1);
  }
  if (stored) stored = tables.Commit();
  if (stored) return QString();
  tables.Rollback();
  // Stopped while another program held the database: nothing changed, nothing to say.
  if (tables.StoppedWhileBusy()) return std::nullopt;
  return tables.Error();
}

}  // namespace

CQuentaDlg::CQuentaDlg(QWidget* parent, QString programFolder)
    : platform::ui::Dialog(kTemplate, parent), m_strProgramFolder(std::move(programFolder)) {
  useQuentaStrings();
  setWindowTitle(quentaText(kCaption));
}

CQuentaDlg::~CQuentaDlg() = default;

// Builds the widgets in code and registers inputs, buttons and lists with SetControl, so that
// GetDlgItem and DoDataExchange reach them by id. Registration must come before the connections at
// the end.
void CQuentaDlg::BuildTemplate() {
  QWidget* area = TemplateArea();
  auto* grid = new QGridLayout(area);
  auto edit = [&](int id) {
    auto* e = new QLineEdit(area);
    SetControl(id, e);
    return e;
  };
  auto button = [&](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), area);
    // A QDialog makes its push buttons auto-default, so Enter in an edit would press one of them.
    b->setAutoDefault(false);
    SetControl(id, b);
    return b;
  };
  auto label = [&](const char* text) { return new QLabel(QString::fromUtf8(text), area); };

  auto* fileGroup = new QGroupBox(QString::fromUtf8("原始测量数据文件"), area);
  auto* fileRow = new QHBoxLayout(fileGroup);
  QLineEdit* file = edit(kFileEdit);
  file->setParent(fileGroup);
  file->setReadOnly(true);
  fileRow->addWidget(file, 1);
  QPushButton* open = button(kOpenData, "打开数据");
  fileRow->addWidget(open);
  grid->addWidget(fileGroup, 0, 0, 1, 2);

  auto* orderGroup = new QGroupBox(QString::fromUtf8("测量等级"), area);
  auto* orderRow = new QHBoxLayout(orderGroup);
  m_pOrderGroup = new QButtonGroup(this);
  const std::pair<int, const char*> orders[] = {
      {kSecondOrderButton, "二等"}, {kThirdOrderButton, "三等"}, {kFourthOrderButton, "四等"}};
  for (const auto& [id, text] : orders) {
    auto* radio = new QRadioButton(QString::fromUtf8(text), orderGroup);
    radio->setEnabled(false);
    m_pOrderGroup->addButton(radio);
    orderRow->addWidget(radio);
    SetControl(id, radio);
  }
  grid->addWidget(orderGroup, 1, 0, 1, 2);

  auto* headerGroup = new QGroupBox(QString::fromUtf8("报表表头"), area);
  auto* header = new QGridLayout(headerGroup);
  // Each entry puts a caption at its column and the edit one column to the right, so columns go up
  // in twos. The edit of kHourSt stands at column 5, and the caption 时 at column 6 reads as its
  // unit although it belongs to the entry of kMinSt.
  const struct {
    int row, column;
    const char* text;
    int id;
  } fields[] = {
      {0, 0, "往测自", kStationStGo}, {0, 2, "至", kStationEnGo},  {0, 4, "年", kYear},
      {0, 6, "月", kMonth},           {0, 8, "日", kDay},          {1, 0, "返测自", kStationStBack},
      {1, 2, "至", kStationEnBack},   {1, 4, "时刻 始", kHourSt},  {1, 6, "时", kMinSt},
      {1, 8, "分 末", kHourEn},       {1, 10, "时", kMinEn},       {2, 0, "天气", kWeather},
      {2, 2, "成像", kImaging},       {2, 4, "温度", kTemperature}, {2, 6, "云量", kCloud},
      {3, 0, "道路土质", kRoad},      {3, 2, "风向风速", kWind},   {3, 4, "太阳方向", kSunLocation},
  };
  for (const auto& f : fields) {
    QLabel* caption = label(f.text);
    caption->setParent(headerGroup);
    QLineEdit* e = edit(f.id);
    e->setParent(headerGroup);
    header->addWidget(caption, f.row, f.column);
    header->addWidget(e, f.row, f.column + 1);
  }
  grid->addWidget(headerGroup, 2, 0, 1, 2);

  m_pRouteList = makeList(area, quentaText(kRouteListHeading), 80);
  m_pRouteList->setSelectionMode(QAbstractItemView::SingleSelection);
  SetControl(kRouteList, m_pRouteList);
  m_pDataList = makeList(area, quentaText(kDataListHeading), 600);
  m_pDataList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Its rows' labels are edited in place (F2, a click on the selected row of the focused list).
  // They are the file's data: a row left for a button (生成报表) keeps what was typed.
  new platform::ui::LabelEditor(m_pDataList, {.f2 = true, .clickOnCurrent = true, .dataCells = true});
  SetControl(kDataList, m_pDataList);
  grid->addWidget(m_pRouteList, 3, 0);
  grid->addWidget(m_pDataList, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);

  auto* commands = new QHBoxLayout;
  QPushButton* report = button(kGenerateReport, "生成报表");
  QPushButton* remove = button(kDeleteRows, "删除数据行");
  commands->addStretch(1);
  commands->addWidget(remove);
  commands->addWidget(report);
  grid->addLayout(commands, 4, 0, 1, 2);

  OkButton()->hide();
  CancelButton()->hide();

  connect(open, &QPushButton::clicked, this, [this] { OnOpenData(); });
  connect(report, &QPushButton::clicked, this, [this] { OnGenerateReport(); });
  connect(remove, &QPushButton::clicked, this, [this] { OnDeleteRows(); });
  connect(qobject_cast<QRadioButton*>(GetDlgItem(kSecondOrderButton)), &QRadioButton::clicked, this, [this] { OnSecondOrder(); });
  connect(qobject_cast<QRadioButton*>(GetDlgItem(kThirdOrderButton)), &QRadioButton::clicked, this, [this] { OnThirdOrder(); });
  connect(qobject_cast<QRadioButton*>(GetDlgItem(kFourthOrderButton)), &QRadioButton::clicked, this, [this] { OnFourthOrder(); });
  connect(m_pRouteList, &QTreeWidget::itemClicked, this, [this] { OnRouteClick(); });
  // itemChanged also fires when the program changes a row already in the list, so such code sets
  // m_bEditingRows first.
  connect(m_pDataList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { onRowEdited(item); });
  const std::pair<int, std::string CQuentaDlg::*> clocks[] = {
      {kHourSt, &CQuentaDlg::m_sHourSt}, {kMinSt, &CQuentaDlg::m_sMinSt},
      {kHourEn, &CQuentaDlg::m_sHourEn}, {kMinEn, &CQuentaDlg::m_sMinEn}};
  for (const auto& [id, member] : clocks) {
    // Hours run to 23 and minutes to 59. The lambda copies the member pointer and the limit, since
    // it outlives this loop.
    const int limit = (id == kHourSt || id == kHourEn) ? 23 : 59;
    auto* e = qobject_cast<QLineEdit*>(GetDlgItem(id));
    connect(e, &QLineEdit::textChanged, this, [this, member = member, limit] { onHourOrMinuteChanged(this->*member, limit); });
  }
}

bool CQuentaDlg::OnInitDialog() {
  platform::ui::Dialog::OnInitDialog();
  setWindowTitle(quentaText(kCaption));

  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 shows as 3, without a leading
  // zero.
  m_sYear = platform::text::crtFormat("%d", local.tm_year + 1900);
  m_sMonth = platform::text::crtFormat("%d", local.tm_mon + 1);
  m_sDay = platform::text::crtFormat("%d", local.tm_mday);
  ShowValues();
  return true;
}

// One list serves both directions: UpdateData(true) reads the controls into the members,
// UpdateData(false) writes them back. A new header field needs a line here as well as an entry in
// BuildTemplate, or its text stays in the control.
void CQuentaDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  using platform::ui::DDX_Text;
  DDX_Text(dx, kFileEdit, m_strFileShown);
  platform::ui::DDX_Radio(dx, kSecondOrderButton, m_nOrder);
  DDX_Text(dx, kStationStGo, m_sStationStGo);
  DDX_Text(dx, kStationEnGo, m_sStationEnGo);
  DDX_Text(dx, kYear, m_sYear);
  DDX_Text(dx, kMonth, m_sMonth);
  DDX_Text(dx, kDay, m_sDay);
  DDX_Text(dx, kStationStBack, m_sStationStBack);
  DDX_Text(dx, kStationEnBack, m_sStationEnBack);
  DDX_Text(dx, kHourSt, m_sHourSt);
  DDX_Text(dx, kMinSt, m_sMinSt);
  DDX_Text(dx, kHourEn, m_sHourEn);
  DDX_Text(dx, kMinEn, m_sMinEn);
  DDX_Text(dx, kImaging, m_sImaging);
  DDX_Text(dx, kTemperature, m_sTemperature);
  DDX_Text(dx, kWeather, m_sWeather);
  DDX_Text(dx, kCloud, m_sCloud);
  DDX_Text(dx, kRoad, m_sRoad);
  DDX_Text(dx, kWind, m_sWind);
  DDX_Text(dx, kSunLocation, m_sSunLocation);
}

void CQuentaDlg::closeEvent(QCloseEvent* event) {
  event->accept();
  // Ended directly, because OnCancel is empty and would leave the dialog running.
  EndDialog(platform::ui::IDCANCEL);
}

void CQuentaDlg::contextMenuEvent(QContextMenuEvent* event) {
  // The caption's system menu with its About entry.
  QMenu menu(this);
  menu.addAction(quentaText(kAboutMenu), this, [this] { ShowAbout(); });
  menu.exec(event->globalPos());
}

void CQuentaDlg::ShowAbout() { quenta::showAboutBox(this); }

std::optional<QString> CQuentaDlg::AskDataFile() {
  platform::ui::FileDialog dialog(this, platform::ui::FileDialog::Mode::Open);
  // The folder of the data file shown, else where the last data file was chosen.
  const std::filesystem::path shown(platform::text::toFileName(m_strFile));
  dialog.setStartFolder("Quenta.Open", shown.parent_path());
  // String 111 is a filter in the Windows form "name|pattern||": the name with its pattern.
  dialog.setFilters({quentaText(kOpenFilter).section(QLatin1Char('|'), 0, 0)});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return std::nullopt;
  return platform::text::fromFileName(dialog.selectedPath().string());
}

void CQuentaDlg::OnOpenData() {
  // The typed header is read first, because OpenDataFile calls ShowValues, which would put the old
  // values back.
  UpdateData(true);
  if (const auto path = AskDataFile()) OpenDataFile(*path);
}

void CQuentaDlg::setDataFile(const QString& path) {
  m_strFile = path;
  m_strFileShown = path.isEmpty() ? QString()
                                  : QString::fromStdString(platform::fs::shownPathMarked(platform::text::toFileName(path)));
}

void CQuentaDlg::OpenDataFile(const QString& path) {
  // The earlier path is kept because the new name is already shown during the read and must go
  // back if the user cancels.
  const QString shown = m_strFile;
  setDataFile(path);
  m_nFilterIndex = 1;
  ShowValues();
  // The name as the disk holds it, also one that is no UTF-8.
  const std::string file = platform::text::toFileName(path);
  LevelFileResult read;
  if (!RunWork(quentaText(kReadingFile), [&](WorkProgress&) { read = readLevelFile(file); })) {
    // Cancelled: the routes shown are still those of the file named before.
    setDataFile(shown);
    ShowValues();
    return;
  }
  if (!read.ok) {
    showFailure(QString::fromStdString(read.error));
    return;
  }
  m_routes = std::move(read.routes);
  m_dataFile.reset();
  m_dataFile.emplace(file);
  m_pDataList->clear();
  m_pRouteList->clear();
  // Items go in as m_routes is ordered, one for each route, because OnRouteClick uses an item's
  // position as its index into m_routes.
  for (const Route& route : m_routes) m_pRouteList->addTopLevelItem(new QTreeWidgetItem({platform::text::fromGbk(route.name)}));
}

// Builds the rows as loose items off the window's thread, lets showRows insert them, and only then
// passes the recognised stations and order to the dialog. Each click starts from the lines in
// m_routes, so earlier edits and deletions of rows are gone.
void CQuentaDlg::OnRouteClick() {
  QTreeWidgetItem* selected = m_pRouteList->currentItem();
  m_bEditingRows = true;
  m_pDataList->clear();
  m_bEditingRows = false;
  if (!selected) return;
  const int index = m_pRouteList->indexOfTopLevelItem(selected);
  if (index < 0 || std::size_t(index) >= m_routes.size() || m_routes[index].lines.empty()) return;

  // Turned off together, so that selectOrder below leaves just the recognised order's button
  // enabled.
  for (int id : {kSecondOrderButton, kThirdOrderButton, kFourthOrderButton}) GetDlgItem(id)->setEnabled(false);
  // A long route's rows are made off the window's thread and shown piece by piece.
  RoutePick pick;
  QList<QTreeWidgetItem*> items;
  const bool picked = RunWork(quentaText(kPickingRoute), [&](WorkProgress& progress) {
    pick = pickRoute(m_routes[std::size_t(index)].lines);
    progress.setTotal(pick.rows.size());
    items.reserve(qsizetype(pick.rows.size()));
    for (const std::string& row : pick.rows) {
      if (progress.stopRequested()) return;
      // A QTreeWidgetItem is no QObject and has no tree yet, so it can be made off the window's
      // thread and its changes fire no itemChanged.
      auto* item = new QTreeWidgetItem({platform::text::fromGbk(row)});
      item->setData(0, kGbkRole, QByteArray::fromStdString(row));
      item->setFlags(item->flags() | Qt::ItemIsEditable);
      items.append(item);
      progress.setDone(std::size_t(items.size()));
    }
  });
  // No tree owns the items yet, so those made before the stop are freed here.
  if (!picked) {
    qDeleteAll(items);
    return;
  }
  // From here showRows answers for the items, whether it succeeds or is cancelled.
  if (!showRows(items)) return;
  // Read now, since ShowValues below writes the members over the controls.
  UpdateData(true);
  if (!pick.supported) {
    showMessage(kFormatNotSupported);
    return;
  }
  if (pick.start) m_sStationStGo = *pick.start;
  if (pick.end) m_sStationEnGo = *pick.end;
  ShowValues();
  if (pick.order) selectOrder(*pick.order);
}

bool CQuentaDlg::showRows(const QList<QTreeWidgetItem*>& items) {
  // One insertion of a long route's rows held the window's thread for a quarter second and
  // more: they go in by pieces, the window's events served between them.
  constexpr qsizetype kRowsPerInsert = 4096;
  platform::ui::PumpedProgress progress(this, quentaText(kCaption), quentaText(kPickingRoute), quentaText(kCancelWork));
  m_bEditingRows = true;
  // Pieces start at multiples of 4096: 10,000 rows go in at 0, 4096 and 8192, and mid cuts the
  // last piece to the 1808 left.
  for (qsizetype from = 0; from < items.size(); from += kRowsPerInsert) {
    if (!progress.step(std::size_t(from), std::size_t(items.size()))) {
      // A cancel at from = 4096 splits the items: clear deletes the 4096 already in the list,
      // qDeleteAll those from 4096 on, so none is freed twice or left over.
      m_pDataList->clear();
      qDeleteAll(items.begin() + from, items.end());
      m_bEditingRows = false;
      return false;
    }
    m_pDataList->addTopLevelItems(items.mid(from, kRowsPerInsert));
  }
  m_bEditingRows = false;
  return true;
}

void CQuentaDlg::OnSecondOrder() { selectOrder(kSecondOrder); }
void CQuentaDlg::OnThirdOrder() { selectOrder(kThirdOrder); }
void CQuentaDlg::OnFourthOrder() { selectOrder(kFourthOrder); }

// The order is an index into kButtons, so the order constants must run from 0 in button order, and
// kNoOrder must not be passed.
void CQuentaDlg::selectOrder(int order) {
  static constexpr int kButtons[] = {kSecondOrderButton, kThirdOrderButton, kFourthOrderButton};
  m_nOrder = order;
  ShowValues();
  // The five header fields only the second order's report shows.
  for (int id : {kTemperature, kCloud, kWind, kRoad, kSunLocation}) GetDlgItem(id)->setEnabled(order == kSecondOrder);
  GetDlgItem(kButtons[order])->setEnabled(true);
}

void CQuentaDlg::ShowValues() {
  // Setting a QLineEdit's text fires textChanged, and onHourOrMinuteChanged would then read a
  // half-written dialog back into the members.
  ++m_nShowing;
  UpdateData(false);
  --m_nShowing;
}

// Runs on each change of a clock field; UpdateData(true) refreshes member before it is parsed.
// With limit 23, a typed 24 becomes "0" and 23 stays; a negative value also becomes "0".
// ShowValues does not lead back into the check, as m_nShowing is then above zero.
void CQuentaDlg::onHourOrMinuteChanged(std::string& member, int limit) {
  // Values being shown are not read back half-way.
  if (!IsWindowCreated() || m_nShowing > 0) return;
  UpdateData(true);
  const long value = platform::text::crtAtol(member);
  if (value > limit || value < 0) {
    member = "0";
    ShowValues();
  }
}

// Keeps a row's text and its GBK bytes in step after an edit. Text that is empty or that
// toGbkStrict cannot convert is put back from the stored bytes; other text replaces them.
void CQuentaDlg::onRowEdited(QTreeWidgetItem* item) {
  if (m_bEditingRows) return;
  const QByteArray before = item->data(0, kGbkRole).toByteArray();
  const QString text = item->text(0);
  const auto gbk = platform::text::toGbkStrict(text);
  m_bEditingRows = true;
  if (text.isEmpty() || !gbk)
    item->setText(0, platform::text::fromGbk(before.toStdString()));
  else
    item->setData(0, kGbkRole, QByteArray::fromStdString(*gbk));
  m_bEditingRows = false;
}

// Removes rows from the list only; m_routes keeps the lines, so clicking the route again brings
// them back. With nothing selected no question is asked.
void CQuentaDlg::OnDeleteRows() {
  if (!m_pDataList->selectionModel()->hasSelection()) return;
  // Yes deletes the rows: Enter keeps them.
  TERRAK_QUESTION(kDeleteRows, "Quenta", "kConfirmDelete", YesNo, No, System);
  if (askMessage(kDeleteRows, kConfirmDelete, platform::prompt::Icon::Question) != platform::prompt::Answer::Yes)
    return;
  // The chosen rows leave as ranges, once each through the list: Ctrl+A on 100,000 rows is
  // one removal.
  m_bEditingRows = true;
  platform::ui::removeSelectedRows(*m_pDataList);
  m_bEditingRows = false;
}

// Gathers the GBK bytes in list order, with accepted edits and without deleted rows. No value
// means cancelled, which differs from an empty vector.
std::optional<std::vector<std::string>> CQuentaDlg::dataRows() {
  // A long route's rows are gathered in pieces, the window's events served between them.
  platform::ui::PumpedProgress progress(this, quentaText(kCaption), quentaText(kStoringRoute), quentaText(kCancelWork));
  const int count = m_pDataList->topLevelItemCount();
  std::vector<std::string> rows;
  rows.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    // Stepped at row 0 and then at each 2048th row: 5000 rows give steps at 0, 2048 and 4096.
    if (i % 2048 == 0 && !progress.step(std::size_t(i), std::size_t(count))) return std::nullopt;
    rows.push_back(m_pDataList->topLevelItem(i)->data(0, kGbkRole).toByteArray().toStdString());
  }
  return rows;
}

void CQuentaDlg::OnGenerateReport() {
  UpdateData(true);
  if (m_pRouteList->topLevelItemCount() == 0) {
    showMessage(kNoRoutes);
    return;
  }
  if (m_pDataList->topLevelItemCount() == 0) {
    showMessage(kNoRows);
    return;
  }
  // Without an order no template fits: nothing is computed or written.
  if (m_nOrder == kNoOrder) {
    showMessage(kNoTemplate);
    return;
  }
  ShowValues();
  // Computing and storing a long route runs off the window's thread; Cancel writes nothing.
  const std::optional<std::vector<std::string>> gathered = dataRows();
  if (!gathered) return;
  const std::vector<std::string>& rows = *gathered;
  // InfoTexts is filled by position, and storeRoute takes entries 0 and 1 as the start and end
  // stations, so the order of this list must hold.
  const InfoTexts info{m_sStationStGo, m_sStationEnGo, m_sStationStBack, m_sStationEnBack, m_sHourSt, m_sMinSt,
                       m_sHourEn,      m_sMinEn,       m_sYear,          m_sMonth,         m_sDay,    m_sWeather,
                       m_sImaging,     m_sTemperature, m_sCloud,         m_sWind,          m_sRoad,   m_sSunLocation};
  const int order = m_nOrder;
  bool computed = false;
  std::optional<QString> failure;
  const bool finished = RunWork(quentaText(kStoringRoute), [&](WorkProgress& progress) {
    const Levelling levelling = computeLevelling(rows, order);
    computed = levelling.outcome == Levelling::Outcome::Computed;
    if (computed) failure = storeRoute(levelling, info, order, progress);
  });
  // Not computed although the work finished means the rows gave no levelling, which is told; a
  // cancel passes in silence.
  if (!computed) {
    if (finished) showMessage(kBadStations);
    return;
  }
  // A Cancel that came after the commit is too late: the route is stored and its report shown.
  if (!failure) return;
  // Here failure holds a value: text is an error to show, an empty string means the route was
  // committed.
  if (!failure->isEmpty()) {
    showFailure(*failure);
    return;
  }
  ShowReport(m_nOrder);
}

// The callers' lambdas write to locals by reference, so this must not return while the work still
// runs. Callers take false as cancelled.
bool CQuentaDlg::RunWork(const QString& label, const std::function<void(WorkProgress&)>& work) {
  return runInBackground(this, label, work);
}

void CQuentaDlg::ShowReport(int order) {
  CReportDlg report(this, m_strProgramFolder);
  report.SetTemplateKind(order);
  report.SetDataFile(platform::text::toFileName(m_strFile));
  report.DoModal();
}

}  // namespace quenta
