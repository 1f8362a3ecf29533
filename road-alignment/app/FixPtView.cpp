#include "road-alignment/app/FixPtView.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "road-alignment/app/FittedColumns.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoPrompts.h"
#include "road-alignment/app/NumberEdit.h"
#include "road-alignment/app/TableRows.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "road-alignment/engine/HalvoTexts.h"
#include "road-alignment/engine/MainPoints.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace halvo {

using platform::prompt::Answer;
using platform::prompt::Buttons;
using platform::prompt::Icon;

namespace {

// The column headings (UTF-8).
const char* const kIpColumns[] = {"序号", "里程", "X坐标", "Y坐标", "转角", "半径", "一缓", "二缓"};
const char* const kMpColumns[] = {"序号", "里程", "线型", "半径", "X坐标", "Y坐标"};

// The entry controls of each table, in cell order.
const int kIpEntries[] = {IDC_IP_CHAINAGE, IDC_IP_X, IDC_IP_Y, IDC_IP_DEFLECTION, IDC_IP_RADIUS, IDC_IP_L1, IDC_IP_L2};
const int kMpEntries[] = {IDC_MP_CHAINAGE, IDC_MP_TYPE, IDC_MP_RADIUS, IDC_MP_X, IDC_MP_Y};

struct TableControls {
  int list, file, open, save, add, remove, firstEntry;
};
const TableControls kIp{IDC_IP_LIST, IDC_IP_FILE, IDC_IP_OPEN, IDC_IP_SAVE, IDC_IP_ADD, IDC_IP_DELETE, IDC_IP_CHAINAGE};
const TableControls kMp{IDC_MP_LIST, IDC_MP_FILE, IDC_MP_OPEN, IDC_MP_SAVE, IDC_MP_ADD, IDC_MP_DELETE, IDC_MP_CHAINAGE};

const TableControls& controlsOf(TableKind kind) { return kind == TableKind::IntersectionPoints ? kIp : kMp; }

std::vector<int> entriesOf(TableKind kind) {
  if (kind == TableKind::IntersectionPoints) return {std::begin(kIpEntries), std::end(kIpEntries)};
  return {std::begin(kMpEntries), std::end(kMpEntries)};
}

QTableView* makeTable(const char* const* columns, int count) {
  QStringList headings;
  for (int i = 0; i < count; ++i) headings << QString::fromUtf8(columns[i]);
  auto* table = new QTableView;
  table->setModel(new TableRows(headings, table));
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setShowGrid(true);
  return table;
}

TableRows& rowsModel(const QTableView& table) { return *static_cast<TableRows*>(table.model()); }

// The widest text of each of the table's columns for rows, measured as measure measures.
std::vector<int> cellNeeds(const std::vector<RowCells>& rows, int columns, const CellMeasure& measure) {
  std::vector<int> needs(static_cast<std::size_t>(columns), 0);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < columns; ++c)
      needs[static_cast<std::size_t>(c)] = std::max(needs[static_cast<std::size_t>(c)], measure.need(TableRows::cellText(rows, r, c)));
  return needs;
}

bool negative(const std::string& text) { return platform::text::crtAtof(text) < 0.0; }

}  // namespace

CFixPtView::CFixPtView(QWidget* parent) : TablesView(parent) {
  buildControls();
  OnCommand(platform::ui::ID_FILE_OPEN, [this] { OnOpen(current_); });
  OnCommand(platform::ui::ID_FILE_SAVE, [this] { OnSave(current_); });
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now) return;
    if (ipBox_->isAncestorOf(now)) current_ = TableKind::IntersectionPoints;
    else if (mpBox_->isAncestorOf(now)) current_ = TableKind::MainPoints;
  });
}

// The focus moves while the boxes go: the watch ends first.
CFixPtView::~CFixPtView() { disconnect(focusWatch_); }

std::vector<PrintedTable> CFixPtView::printedTables(const std::function<bool()>& goOn) const {
  std::vector<PrintedTable> tables;
  for (TableKind kind : {TableKind::IntersectionPoints, TableKind::MainPoints}) {
    const QTableView* list = table(kind);
    const std::vector<RowCells>& rows = kind == TableKind::IntersectionPoints ? ip_ : mp_;
    PrintedTable printed;
    printed.title = (kind == TableKind::IntersectionPoints ? ipBox_ : mpBox_)->title();
    const int columns = list->model()->columnCount();
    for (int c = 0; c < columns; ++c) printed.headings << list->model()->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      if (r % TablePages::kRowsPerAsk == 0 && !goOn()) return tables;
      QStringList cells;
      for (int c = 0; c < columns; ++c) cells << TableRows::cellText(rows, r, c);
      printed.rows.push_back(cells);
    }
    tables.push_back(std::move(printed));
  }
  return tables;
}

void CFixPtView::buildControls() {
  layout_ = new QHBoxLayout(this);
  auto addGroup = [&](const char* title, TableKind kind, const char* const* columns, int columnCount) {
    const TableControls& ids = controlsOf(kind);
    auto* box = new QGroupBox(QString::fromUtf8(title));
    (kind == TableKind::IntersectionPoints ? ipBox_ : mpBox_) = box;
    // The boxes share the width by what their tables need (shareWidth), not by their fields.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* grid = new QGridLayout(box);
    QTableView* list = makeTable(columns, columnCount);
    controls_.add(ids.list, list);
    (kind == TableKind::IntersectionPoints ? ipColumns_ : mpColumns_) = new FittedColumns(list);
    grid->addWidget(list, 0, 0, 1, 4);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, kind] { OnRowClick(kind); });
    int row = 1;
    const std::vector<int> entries = entriesOf(kind);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const int id = entries[i];
      QWidget* entry = nullptr;
      if (id == IDC_MP_TYPE) {
        auto* types = new QComboBox;
        for (int code = 0; code < kElementTypeCount; ++code) types->addItem(platform::text::fromGbk(elementTypeName(code)));
        entry = types;
      } else if (id == IDC_MP_RADIUS) {
        auto* radius = new QComboBox;
        radius->setEditable(true);
        radius->addItems({"-99999999.999", "99999999.999"});
        radius->setCurrentIndex(-1);
        radius->setEditText(QString());
        // As wide as a number field, not as its longest entry: the tables need the width.
        radius->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        radius->setMinimumContentsLength(8);
        entry = radius;
      } else {
        entry = new CNumberEdit;
      }
      controls_.add(id, entry);
      QString label = QString::fromUtf8(columns[i + 1]);
      if (label.endsWith(QString::fromUtf8("坐标"))) label = label.left(1);
      grid->addWidget(new QLabel(label), row, (i % 2) * 2);
      grid->addWidget(entry, row, (i % 2) * 2 + 1);
      if (i % 2 == 1) ++row;
    }
    ++row;
    grid->addWidget(new QLabel(QString::fromUtf8("文件")), row, 0);
    auto* file = new QLineEdit;
    file->setReadOnly(true);
    controls_.add(ids.file, file);
    grid->addWidget(file, row, 1, 1, 3);
    ++row;
    const std::pair<int, const char*> buttons[] = {
        {ids.open, "打开"}, {ids.save, "保存"}, {ids.add, "添加"}, {ids.remove, "删除"}};
    for (int b = 0; b < 4; ++b) {
      auto* button = new QPushButton(QString::fromUtf8(buttons[b].second));
      controls_.add(buttons[b].first, button);
      grid->addWidget(button, row, b);
    }
    connect(static_cast<QPushButton*>(controls_.find(ids.open)), &QPushButton::clicked, this, [this, kind] { OnOpen(kind); });
    connect(static_cast<QPushButton*>(controls_.find(ids.save)), &QPushButton::clicked, this, [this, kind] { OnSave(kind); });
    connect(static_cast<QPushButton*>(controls_.find(ids.add)), &QPushButton::clicked, this, [this, kind] { OnAdd(kind); });
    connect(static_cast<QPushButton*>(controls_.find(ids.remove)), &QPushButton::clicked, this,
            [this, kind] { OnDelete(kind); });
    layout_->addWidget(box, 1);
  };
  addGroup("交点数据", TableKind::IntersectionPoints, kIpColumns, 8);
  auto* compute = new QPushButton("=>");
  // As narrow as its text: the tables take the rest.
  compute->setFixedWidth(compute->fontMetrics().horizontalAdvance(QStringLiteral("=>")) * 2 + 8);
  controls_.add(IDC_COMPUTE, compute);
  connect(compute, &QPushButton::clicked, this, [this] { OnCompute(); });
  layout_->addWidget(compute);
  addGroup("主点数据", TableKind::MainPoints, kMpColumns, 6);
  shareWidth();
}

void CFixPtView::OnInitialUpdate() {
  ip_.clear();
  mp_.clear();
  showTable(TableKind::IntersectionPoints);
  showTable(TableKind::MainPoints);
  static_cast<QComboBox*>(controls_.find(IDC_MP_TYPE))->setCurrentIndex(0);
  controls_.find(IDC_IP_DELETE)->setEnabled(false);
  controls_.find(IDC_MP_DELETE)->setEnabled(false);
  ipChanged_ = mpChanged_ = false;
}

QTableView* CFixPtView::table(TableKind kind) const {
  return static_cast<QTableView*>(controls_.find(controlsOf(kind).list));
}

void CFixPtView::setChanged(TableKind kind, bool changed) {
  (kind == TableKind::IntersectionPoints ? ipChanged_ : mpChanged_) = changed;
}

void CFixPtView::showTable(TableKind kind, int selected, const std::vector<int>* cellNeeds) {
  QTableView* list = table(kind);
  const QSignalBlocker block(list->selectionModel());
  rowsModel(*list).show(&rowsOf(kind));
  FittedColumns* columns = kind == TableKind::IntersectionPoints ? ipColumns_ : mpColumns_;
  if (cellNeeds)
    columns->refit(*cellNeeds);
  else
    columns->refit();
  shareWidth();
  if (selected >= 0 && selected < list->model()->rowCount()) {
    list->selectRow(selected);
    list->setCurrentIndex(list->model()->index(selected, 0));
  } else {
    list->clearSelection();
  }
}

void CFixPtView::shareWidth() {
  // The boxes share the room by what their headings and their fields need, not by the rows
  // they hold: the "=>" between them stays where it is while tables fill (a click on it
  // computes the main points into the second table), and a very long number makes its own
  // table scroll sideways, squeezing neither the other table nor any box's fields. Where both
  // fit, each gets its need and the rest in the same proportion; where they do not, the one
  // that needs less keeps its need up to half the room. The intersection box is given its
  // width; the main-point box takes the rest.
  const auto need = [&](QGroupBox* box, FittedColumns* columns, TableKind kind) {
    const QTableView* list = table(kind);
    const QMargins frame = box->contentsMargins() + box->layout()->contentsMargins();
    const int tableNeed = columns->headingsWidth() + frame.left() + frame.right() + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width();
    return std::max(tableNeed, box->minimumSizeHint().width());
  };
  const int ip = need(ipBox_, ipColumns_, TableKind::IntersectionPoints);
  const int mp = need(mpBox_, mpColumns_, TableKind::MainPoints);
  const QMargins margins = layout_->contentsMargins();
  const int room = std::max(2, width() - margins.left() - margins.right() - controls_.find(IDC_COMPUTE)->width() -
                                   2 * std::max(0, layout_->spacing()));
  const int half = room / 2;
  int ipShare = half;
  if (ip + mp <= room) ipShare = static_cast<int>(static_cast<long long>(room) * ip / (ip + mp));
  else if (ip <= half) ipShare = ip;
  else if (mp <= half) ipShare = room - mp;
  ipBox_->setFixedWidth(std::max(1, ipShare));
  // The tables show their new widths at once, not only after the next pass of events.
  layout_->activate();
}

void CFixPtView::resizeEvent(QResizeEvent* event) {
  TablesView::resizeEvent(event);
  shareWidth();
}

int CFixPtView::selectedRow(TableKind kind) const {
  const QModelIndexList chosen = table(kind)->selectionModel()->selectedIndexes();
  return chosen.isEmpty() ? -1 : chosen.front().row();
}

int CFixPtView::readEntries(TableKind kind, RowCells& cells) const {
  cells.clear();
  const std::vector<int> ids = entriesOf(kind);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::optional<std::string> text = platform::text::toGbkStrict(platform::ui::ControlMap::textOf(controls_.find(ids[i])));
    if (!text || (holdsNumber(kind, i) && !isNumberCell(*text))) return static_cast<int>(i);
    cells.push_back(*text);
  }
  return -1;
}

void CFixPtView::writeEntries(TableKind kind, const RowCells& cells) {
  const std::vector<int> ids = entriesOf(kind);
  for (std::size_t i = 0; i < ids.size() && i < cells.size(); ++i) {
    QWidget* control = controls_.find(ids[i]);
    if (auto* types = qobject_cast<QComboBox*>(control); types && !types->isEditable()) {
      const int index = types->findText(platform::text::fromGbk(cells[i]));
      if (index >= 0) types->setCurrentIndex(index);
    } else {
      platform::ui::ControlMap::setTextOf(control, platform::text::fromGbk(cells[i]));
    }
  }
}

void CFixPtView::clearEntries(TableKind kind) {
  for (int id : entriesOf(kind))
    if (id != IDC_MP_TYPE) platform::ui::ControlMap::setTextOf(controls_.find(id), QString());
}

void CFixPtView::OnOpen(TableKind kind) {
  current_ = kind;
  const bool ipt = kind == TableKind::IntersectionPoints;
  // Beside the table's own file, where it has one.
  const std::string& own = ipt ? ipFile_ : mpFile_;
  const std::string path =
      chooseFile(this, true, ipt ? "ipt" : "hln", ipt ? kTextIntersectionFilter : kTextAlignmentFilter, own);
  if (path.empty()) return;
  // The file is read whole before anything is replaced: a file that cannot be read leaves
  // the table, its unsaved rows and its file name as they were.
  TableFile file;
  if (const platform::fs::Result read = readTableFile(kind, path, file); !read) {
    halvoError(kTextOpenFailed, platform::fs::shownPathMarked(path), platform::fs::reasonShowing(read.error, path));
    return;
  }
  std::vector<RowCells>& rows = rowsOf(kind);
  rows.clear();
  for (TableRow& row : file.rows) rows.push_back(std::move(row.cells));
  showTable(kind, rows.empty() ? -1 : static_cast<int>(rows.size()) - 1);
  platform::ui::ControlMap::setTextOf(controls_.find(controlsOf(kind).file), platform::text::shownFileName(fileNameOf(path)));
  (ipt ? ipFile_ : mpFile_) = path;
  setChanged(kind, false);
  // One message for the whole file, however many lines it refused.
  if (!file.rejectedLines.empty())
    halvoError(ipt ? kTextBadIntersectionLines : kTextBadMainPointLines, platform::fs::shownPathMarked(path),
               std::to_string(file.rejectedLines.size()));
}

void CFixPtView::OnSave(TableKind kind) {
  current_ = kind;
  const bool ipt = kind == TableKind::IntersectionPoints;
  // Beside the table's own file, where it has one, under its name.
  const std::string& own = ipt ? ipFile_ : mpFile_;
  const std::string path =
      chooseFile(this, false, ipt ? "ipt" : "hln", ipt ? kTextIntersectionFilter : kTextAlignmentFilter, own);
  if (path.empty()) return;
  const platform::fs::Result saved = saveTableFile(kind, path, rowsOf(kind));
  if (!saved) {
    // The table still belongs to the file it had: the field keeps that name.
    halvoError(kTextSaveFailed, platform::fs::shownPathMarked(path), platform::fs::reasonShowing(saved.error, path));
    return;
  }
  platform::ui::ControlMap::setTextOf(controls_.find(controlsOf(kind).file), platform::text::shownFileName(fileNameOf(path)));
  (ipt ? ipFile_ : mpFile_) = path;
  setChanged(kind, false);
}

void CFixPtView::OnAdd(TableKind kind) {
  current_ = kind;
  RowCells cells;
  // A field the table's file could not hold is named with its text; the focus goes to it.
  if (const int refused = readEntries(kind, cells); refused >= 0) {
    QWidget* field = controls_.find(entriesOf(kind)[static_cast<std::size_t>(refused)]);
    const char* heading = (kind == TableKind::IntersectionPoints ? kIpColumns : kMpColumns)[refused + 1];
    halvoError(kTextNotANumber, heading, platform::ui::ControlMap::textOf(field).toStdString());
    field->setFocus();
    return;
  }
  bool complete = true;
  if (kind == TableKind::IntersectionPoints) {
    // chainage, X, Y, deflection, radius, L1, L2
    complete = !cells[2].empty() && !cells[1].empty() && !cells[3].empty() && !negative(cells[3]) &&
               !cells[4].empty() && !cells[5].empty() && !negative(cells[5]) && !cells[6].empty() &&
               !negative(cells[6]) && !cells[0].empty() && !negative(cells[0]);
  } else {
    for (const std::string& cell : cells) complete = complete && !cell.empty();
  }
  if (!complete) {
    halvoBox(kTextIncomplete);
    return;
  }
  std::vector<RowCells>& rows = rowsOf(kind);
  bool modified = false;
  int lastRow = -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r][0] != cells[0]) continue;
    // Yes replaces the row of that chainage: Enter keeps it.
    TERRAK_QUESTION(kReplaceChainage, "Halvo", "kTextChainageExists", YesNo, No, System);
    if (halvoAsk(kReplaceChainage, kTextChainageExists, Icon::Question) != Answer::Yes) {
      // No ends the command with the entries kept; rows changed by an earlier Yes are shown
      // and count as changes, as they will be saved.
      if (modified) {
        showTable(kind, lastRow);
        setChanged(kind, true);
      }
      return;
    }
    rows[r] = cells;
    modified = true;
    lastRow = static_cast<int>(r);
  }
  if (!modified) {
    rows.push_back(cells);
    lastRow = static_cast<int>(rows.size()) - 1;
  }
  showTable(kind, lastRow);
  clearEntries(kind);
  controls_.find(controlsOf(kind).firstEntry)->setFocus();
  setChanged(kind, true);
}

void CFixPtView::OnDelete(TableKind kind) {
  current_ = kind;
  const int row = selectedRow(kind);
  // Yes deletes the row: Enter keeps it.
  TERRAK_QUESTION(kDeleteRow, "Halvo", "kTextConfirmDelete", YesNo, No, System);
  if (row >= 0 && halvoAsk(kDeleteRow, kTextConfirmDelete, Icon::Question) == Answer::Yes) {
    rowsOf(kind).erase(rowsOf(kind).begin() + row);
    showTable(kind);
    setChanged(kind, true);
  }
  controls_.find(controlsOf(kind).remove)->setEnabled(false);
}

void CFixPtView::OnRowClick(TableKind kind) {
  current_ = kind;
  const int row = selectedRow(kind);
  if (row >= 0 && row < static_cast<int>(rowsOf(kind).size())) {
    writeEntries(kind, rowsOf(kind)[static_cast<std::size_t>(row)]);
    controls_.find(controlsOf(kind).remove)->setEnabled(true);
  } else {
    clearEntries(kind);
    controls_.find(controlsOf(kind).remove)->setEnabled(false);
  }
}

void CFixPtView::OnCompute() {
  current_ = TableKind::MainPoints;
  if (ip_.size() < 2) {
    halvoBox(kTextTooFewPoints);
    return;
  }
  // The main points of a long alignment are computed, and the tables' texts measured, off
  // the window's thread; Cancel leaves both tables as they were.
  std::vector<RowCells> sorted = ip_;
  MainPointRun run;
  std::vector<int> ipNeeds, mpNeeds;
  const CellMeasure ipMeasure(*table(TableKind::IntersectionPoints));
  const CellMeasure mpMeasure(*table(TableKind::MainPoints));
  const int ipColumns = table(TableKind::IntersectionPoints)->model()->columnCount();
  const int mpColumns = table(TableKind::MainPoints)->model()->columnCount();
  const bool finished = platform::ui::runInBackground(
      this, window()->windowTitle(), platform::text::fromGbk(halvoText(kTextComputingMainPoints)),
      platform::text::fromGbk(halvoText(kTextCancel)), [&](platform::ui::WorkProgress& progress) {
        run = computeAllMainPoints(sorted, [&](std::size_t done, std::size_t total) {
          progress.setTotal(total);
          progress.setDone(done);
          return !progress.stopRequested();
        });
        if (run.stopped) return;
        ipNeeds = cellNeeds(sorted, ipColumns, ipMeasure);
        if (run.failedRow == 0) mpNeeds = cellNeeds(run.mainPoints, mpColumns, mpMeasure);
      });
  if (!finished || run.stopped) return;
  ip_ = std::move(sorted);
  showTable(TableKind::IntersectionPoints, -1, &ipNeeds);
  if (run.failedRow != 0) {
    if (run.earlierRow != 0)
      halvoError(run.failure, std::to_string(run.earlierRow), std::to_string(run.failedRow));
    else
      halvoError(run.failure, std::to_string(run.failedRow));
    return;
  }
  platform::ui::ControlMap::setTextOf(controls_.find(IDC_MP_FILE), QString());
  mp_ = std::move(run.mainPoints);
  showTable(TableKind::MainPoints, static_cast<int>(mp_.size()) - 1, &mpNeeds);
  setChanged(TableKind::MainPoints, true);
}

}  // namespace halvo
