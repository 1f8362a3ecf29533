/*
 * Runs the exchange of records over a link that the frame owns. Opening the port starts in the
 * receive direction; a change of direction refills the kind list, sets the record mark, empties
 * the queues and then switches the link. Received records arrive through AppendReceivedLine, while
 * lines to send are loaded by OnBrowse and leave through OnStartUpload. Port state, button caption
 * and enabled controls have to change together, which OnOpenClose and showClosed see to.
 */
#include "road-alignment/app/HalvoView.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/AtomicSave.h"
#include "platform/text/TextLines.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "road-alignment/app/CommSettingsDlg.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoPrompts.h"
#include "road-alignment/engine/HalvoTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace halvo {

namespace {

QString ui(unsigned id) { return platform::text::fromGbk(halvoText(id)); }

// Item data under this role holds the exact GBK bytes. Saving, sending and printing read these and
// not the displayed text, which has lost its line ends.
constexpr int kBytesRole = Qt::UserRole;

void appendLine(QListWidget* list, const std::string& gbk) {
  // A record keeps the line end it arrived with (saved as it came); it reads without it, on
  // one line of the list.
  const std::size_t first = gbk.find_first_not_of("\r\n");
  const std::size_t last = gbk.find_last_not_of("\r\n");
  // For "\r\n!12\r\n" first is 2 and last is 4, so "!12" is shown. A record of line ends alone
  // shows as an empty line but still keeps its bytes.
  const std::string shown = first == std::string::npos ? std::string() : gbk.substr(first, last - first + 1);
  auto* item = new QListWidgetItem(platform::text::fromGbk(shown));
  item->setData(kBytesRole, QByteArray(gbk.data(), static_cast<int>(gbk.size())));
  list->addItem(item);
}

std::vector<std::string> linesOf(const QListWidget* list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list->count(); ++i) {
    const QByteArray bytes = list->item(i)->data(kBytesRole).toByteArray();
    // The length is passed along, so a zero byte inside a record does not cut it short.
    lines.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  return lines;
}

unsigned filterOf(DataKind kind) {
  switch (kind) {
    case DataKind::StakeOut: return kTextStakeOutFilter;
    case DataKind::CrossSections: return kTextCrossSectionFilter;
    case DataKind::Alignment: return kTextAlignmentFilter;
    case DataKind::ControlPoints: return kTextControlPointFilter;
  }
  // Reached only by a value outside the enum.
  return kTextAlignmentFilter;
}

}  // namespace

// The view keeps a reference to the link and closes its port when it is destroyed, so the link
// must outlive it.
CHalvoView::CHalvoView(RecordLink& link, QWidget* parent) : TablesView(parent), link_(link) {
  buildControls();
  addFileCommand(platform::ui::ID_FILE_OPEN, IDC_BROWSE, &CHalvoView::OnBrowse);
  addFileCommand(platform::ui::ID_FILE_SAVE, IDC_SAVE_RECEIVED, &CHalvoView::OnSaveReceived);
}

CHalvoView::~CHalvoView() { link_.ClosePort(); }

void CHalvoView::addFileCommand(int command, int button, void (CHalvoView::*run)()) {
  OnCommand(command, [this, run] { (this->*run)(); });
  // The command takes its state from the button, so a call of enable() for the button settles
  // both.
  OnUpdateCommand(command, [this, button](platform::ui::CmdUI& cmd) { cmd.Enable(controls_.find(button)->isEnabled()); });
}

// goOn is asked before the first record and again after each kRowsPerAsk rows. When it answers
// false, the rows gathered so far are still returned. Line ends are stripped from a copy, so the
// list keeps its records as they came.
std::vector<PrintedTable> CHalvoView::printedTables(const std::function<bool()>& goOn) const {
  PrintedTable records;
  if (const auto kind = selectedKind()) records.title = ui(kindTextId(*kind));
  for (std::string record : receivedRecords()) {
    if (records.rows.size() % TablePages::kRowsPerAsk == 0 && !goOn()) break;
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
    records.rows.push_back({platform::text::fromGbk(record)});
  }
  return {std::move(records)};
}

void CHalvoView::buildControls() {
  auto* grid = new QGridLayout(this);
  // Enters the control in controls_ under its id as well as in the grid; the handlers find it only
  // through that map.
  auto add = [&](int id, QWidget* control, int row, int column, int rowSpan = 1, int columnSpan = 1) {
    controls_.add(id, control);
    grid->addWidget(control, row, column, rowSpan, columnSpan);
    return control;
  };
  auto* openClose = static_cast<QPushButton*>(add(IDC_OPEN_CLOSE, new QPushButton(ui(kTextOpenPort)), 0, 0));
  auto* send = static_cast<QRadioButton*>(add(IDC_SEND, new QRadioButton(QString::fromUtf8("发送")), 0, 1));
  auto* receive = static_cast<QRadioButton*>(add(IDC_RECEIVE, new QRadioButton(QString::fromUtf8("接收")), 0, 2));
  // Qt does not let the checked button of an auto-exclusive group be unchecked, yet showClosed
  // must clear both. The price is that the direction handlers have to set one button and clear the
  // other themselves.
  send->setAutoExclusive(false);
  receive->setAutoExclusive(false);
  auto* kind = static_cast<QComboBox*>(add(IDC_KIND, new QComboBox, 0, 3));
  add(IDC_RECEIVED, new QListWidget, 1, 0, 1, 2);
  add(IDC_SEND_LIST, new QListWidget, 1, 2, 1, 2);
  auto* clear = static_cast<QPushButton*>(add(IDC_CLEAR, new QPushButton(QString::fromUtf8("清空")), 2, 0));
  auto* save = static_cast<QPushButton*>(add(IDC_SAVE_RECEIVED, new QPushButton(QString::fromUtf8("保存")), 2, 1));
  grid->addWidget(new QLabel(QString::fromUtf8("文件")), 3, 2);
  auto* file = static_cast<QLineEdit*>(add(IDC_SEND_FILE, new QLineEdit, 3, 3));
  file->setReadOnly(true);
  auto* browse = static_cast<QPushButton*>(add(IDC_BROWSE, new QPushButton(QString::fromUtf8("浏览...")), 2, 2));
  auto* sendData = static_cast<QPushButton*>(add(IDC_SEND_DATA, new QPushButton(QString::fromUtf8("发送数据")), 2, 3));
  connect(openClose, &QPushButton::clicked, this, [this] { OnOpenClose(); });
  connect(send, &QRadioButton::clicked, this, [this] { OnSendDirection(); });
  connect(receive, &QRadioButton::clicked, this, [this] { OnReceiveDirection(); });
  // activated fires only for a choice by the user, so refilling the list in fillKinds does not run
  // OnKindChange.
  connect(kind, qOverload<int>(&QComboBox::activated), this, [this] { OnKindChange(); });
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSaveReceived(); });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(sendData, &QPushButton::clicked, this, [this] { OnStartUpload(); });
}

// Without a port only opening it and clearing the received list make sense, so those two buttons
// stay enabled.
void CHalvoView::OnInitialUpdate() {
  enable({IDC_SEND, IDC_RECEIVE, IDC_KIND, IDC_SEND_DATA, IDC_BROWSE, IDC_SAVE_RECEIVED}, false);
}

void CHalvoView::enable(std::initializer_list<int> ids, bool enabled) {
  for (int id : ids) controls_.find(id)->setEnabled(enabled);
}

void CHalvoView::fillKinds(std::initializer_list<DataKind> kinds) {
  auto* list = static_cast<QComboBox*>(controls_.find(IDC_KIND));
  list->clear();
  // The kind travels as item data because its position varies: Alignment is third in the receive
  // list but first in the send list.
  for (DataKind kind : kinds) list->addItem(ui(kindTextId(kind)), static_cast<int>(kind));
  list->setCurrentIndex(0);
}

std::optional<DataKind> CHalvoView::selectedKind() const {
  const auto* list = static_cast<QComboBox*>(controls_.find(IDC_KIND));
  // An empty list has index -1, which is the case until a port has been opened.
  if (list->currentIndex() < 0) return std::nullopt;
  return static_cast<DataKind>(list->currentData().toInt());
}

std::vector<std::string> CHalvoView::receivedRecords() const {
  return linesOf(static_cast<QListWidget*>(controls_.find(IDC_RECEIVED)));
}

std::vector<std::string> CHalvoView::sendLines() const {
  return linesOf(static_cast<QListWidget*>(controls_.find(IDC_SEND_LIST)));
}

void CHalvoView::OnOpenClose() {
  auto* button = static_cast<QPushButton*>(controls_.find(IDC_OPEN_CLOSE));
  // The button's caption serves as the view's state: while it offers to open, a click opens. It is
  // therefore changed only after the port has really been opened or closed.
  if (button->text() == ui(kTextOpenPort)) {
    CCommSettingsDlg settings(this);
    if (settings.DoModal() != platform::ui::IDOK) return;
    if (!link_.OpenPort(settings.settings())) {
      // A failure that portOpenFailed does not report ends without a box here.
      if (link_.portOpenFailed()) halvoBox(kTextPortOpenError, platform::prompt::Icon::None, kTextError);
      return;
    }
    // Input left over from before must not be read as a first record. Receiving is switched on
    // last, when the list and the mark are ready.
    link_.purgeQueues();
    button->setText(ui(kTextClosePort));
    static_cast<QRadioButton*>(controls_.find(IDC_RECEIVE))->setChecked(true);
    enable({IDC_SEND, IDC_RECEIVE, IDC_KIND, IDC_SAVE_RECEIVED}, true);
    fillKinds({DataKind::StakeOut, DataKind::CrossSections, DataKind::Alignment, DataKind::ControlPoints});
    link_.setRecordMark("!");
    link_.setReceiving(true);
    return;
  }
  // When closing fails, the caption and controls keep their open state, so the user can try again.
  if (!link_.ClosePort()) {
    platform::prompt::show("Close port failed!", "", platform::prompt::Icon::None);
    return;
  }
  showClosed();
}

void CHalvoView::showClosed() {
  static_cast<QPushButton*>(controls_.find(IDC_OPEN_CLOSE))->setText(ui(kTextOpenPort));
  static_cast<QRadioButton*>(controls_.find(IDC_SEND))->setChecked(false);
  static_cast<QRadioButton*>(controls_.find(IDC_RECEIVE))->setChecked(false);
  // Must come before the save button is set below: the list keeps a kind only while records are
  // held, and that remaining kind is what enables saving.
  keepKindOfReceivedRecords();
  enable({IDC_SEND, IDC_RECEIVE, IDC_KIND, IDC_SEND_DATA, IDC_BROWSE}, false);
  enable({IDC_SAVE_RECEIVED}, selectedKind().has_value());
}

void CHalvoView::keepKindOfReceivedRecords() {
  auto* list = static_cast<QComboBox*>(controls_.find(IDC_KIND));
  // Read before clear(), which would lose the selection. The single kind left tells OnSaveReceived
  // which extension and filter to use.
  const std::optional<DataKind> kind = selectedKind();
  list->clear();
  if (kind && !receivedRecords().empty()) fillKinds({*kind});
}

void CHalvoView::OnReceiveDirection() {
  auto* receive = static_cast<QRadioButton*>(controls_.find(IDC_RECEIVE));
  // The click has already checked the button by the time this runs, so it is unchecked again when
  // there is no port.
  if (!link_.isOpen()) {
    halvoBox(kTextPortNotOpen);
    receive->setChecked(false);
    return;
  }
  // Without auto-exclusion a click on the checked button unchecks it; this puts the mark back.
  receive->setChecked(true);
  static_cast<QRadioButton*>(controls_.find(IDC_SEND))->setChecked(false);
  fillKinds({DataKind::StakeOut, DataKind::CrossSections, DataKind::Alignment, DataKind::ControlPoints});
  link_.setRecordMark("!");
  link_.purgeQueues();
  enable({IDC_SEND_DATA, IDC_BROWSE}, false);
  link_.setReceiving(true);
}

void CHalvoView::OnSendDirection() {
  auto* send = static_cast<QRadioButton*>(controls_.find(IDC_SEND));
  if (!link_.isOpen()) {
    halvoBox(kTextPortNotOpen);
    send->setChecked(false);
    return;
  }
  send->setChecked(true);
  static_cast<QRadioButton*>(controls_.find(IDC_RECEIVE))->setChecked(false);
  // Saving is left as it was, since records received earlier stay in their list while sending.
  enable({IDC_SEND_DATA, IDC_BROWSE}, true);
  // Only these two kinds can be sent, and the refill selects Alignment.
  fillKinds({DataKind::Alignment, DataKind::ControlPoints});
  link_.setRecordMark("$");
  link_.purgeQueues();
  link_.setSending();
}

// Bytes already queued, and a record half gathered in the buffer, belong to the old kind and are
// dropped before the new mark applies.
void CHalvoView::OnKindChange() {
  link_.purgeQueues();
  link_.clearReceiveBuffer();
  if (const auto kind = selectedKind()) link_.setRecordMark(recordMark(*kind));
}

void CHalvoView::OnStartUpload() { link_.startUpload(sendLines()); }

void CHalvoView::OnClear() {
  static_cast<QListWidget*>(controls_.find(IDC_RECEIVED))->clear();
  unsavedRecords_ = false;
  // With the port closed, the kind list and the save button exist only for the records held.
  // Running showClosed again empties the one and disables the other.
  if (!link_.isOpen()) showClosed();
}

bool CHalvoView::HasUnsavedRecords() const {
  return unsavedRecords_ && static_cast<QListWidget*>(controls_.find(IDC_RECEIVED))->count() > 0;
}

void CHalvoView::OnBrowse() {
  const DataKind kind = selectedKind().value_or(DataKind::Alignment);
  const std::string path =
      chooseFile(this, true, QString(), kind == DataKind::ControlPoints ? kTextControlPointFilter : kTextAlignmentFilter);
  if (path.empty()) return;
  std::string bytes;
  // The file is read before the list is cleared, so a failed read leaves the lines loaded earlier
  // in place.
  if (const platform::fs::Result read = platform::fs::readFile(path, bytes); !read) {
    halvoError(kTextOpenFailed, platform::fs::shownPathMarked(path), platform::fs::reasonShowing(read.error, path));
    return;
  }
  auto* list = static_cast<QListWidget*>(controls_.find(IDC_SEND_LIST));
  list->clear();
  platform::text::LineReader reader(bytes);
  std::string_view line;
  while (reader.next(line)) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line that fails the check is left out and reported in a box of its own; the remaining
    // lines are still loaded.
    if (ValidateSendLine(line, kind)) appendLine(list, std::string(line));
    else halvoBox(kTextBadData);
  }
  platform::ui::ControlMap::setTextOf(controls_.find(IDC_SEND_FILE), platform::text::shownFileName(fileNameOf(path)));
}

void CHalvoView::OnSaveReceived() {
  const auto kind = selectedKind();
  if (!kind) return;
  const std::string path = chooseFile(this, false, kindExtension(*kind), filterOf(*kind));
  if (path.empty()) return;
  std::string bytes;
  // Records are joined without a separator because each carries the line end it came with: "a\r\n"
  // and "b\r\n" give two lines.
  for (const std::string& record : receivedRecords()) bytes += record;
  const platform::fs::Result saved = platform::fs::atomicSave(path, bytes, platform::fs::userDocument(platform::fs::readsNothing()));
  if (!saved) {
    halvoError(kTextSaveFailed, platform::fs::shownPathMarked(path), platform::fs::reasonShowing(saved.error, path));
    return;
  }
  // Reached only after a successful save. After a cancel or an error the flag stays set, and the
  // frame still asks before dropping the records.
  unsavedRecords_ = false;
}

void CHalvoView::AppendReceivedLine(const std::string& record) {
  appendLine(static_cast<QListWidget*>(controls_.find(IDC_RECEIVED)), record);
  unsavedRecords_ = true;
}

// The port is closed before the box appears, so it is not held while the user reads. The controls
// follow afterwards, and received records can still be saved.
void CHalvoView::OnLinkLost(const std::string& error) {
  link_.ClosePort();
  halvoError(kTextLinkLost, error);
  showClosed();
}

}  // namespace halvo
