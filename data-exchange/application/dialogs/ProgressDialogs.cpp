/*
 * Builds the windows that show a driver at work: block and byte progress, deleting, initiating
 * communication and copying. Each BuildTemplate lays out its widgets, and those that change later
 * are registered under numeric control ids through which the setters write. The driver's dialogs
 * are created hidden, shown by a separate call and then moved on by its messages. Cancelling a
 * progress or delete dialog while the driver's worker runs only requests a stop; the window itself
 * stays up until a later call hides it.
 */
#include "data-exchange/application/dialogs/ProgressDialogs.h"

#include "data-exchange/application/dialogs/ProgressIcons.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/Ostra.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// A string of the table, or nothing when the id has none.
bool tableText(int id, QString& out) {
  const std::string text = drivers::textUtf8(id);
  // out is left untouched on failure, so a caller that ignores the result must pass in an empty
  // string to get an empty text.
  if (text.empty()) return false;
  out = QString::fromStdString(text);
  return true;
}

// A path a driver shows: text it decoded already (UTF-8) or a PC path's bytes, shown as the
// drive tree shows it (a folder in GBK bytes beside its UTF-8 twin marked).
QString shortened(const std::string& path) { return QString::fromStdString(fileutil::ShownPcPath(path, 45)); }

// A file-service item's path as it stands in the worker's record: a PC path of the disk's
// bytes ("C:\..."), or a tree path of the instrument in engine text ("COM3: ...\JOBS").
QString shortenedItem(const std::string& path) {
  // A colon in second place marks a PC path: "C:\JOBS" has it at index 1, while "COM3: ..." has an
  // O there and is converted from GBK. The size test keeps an empty or one-character path from
  // being read past its end.
  const bool pc = path.size() >= 2 && path[1] == ':';
  return pc ? shortened(path) : platform::text::fromGbk(fileutil::ShortenPath(path, 45));
}

QLabel* label(QGridLayout* grid, QWidget* area, const QString& text, int row, int column) {
  // The area is the label's Qt parent and deletes it, so callers may drop the returned pointer.
  auto* l = new QLabel(text, area);
  grid->addWidget(l, row, column);
  return l;
}

QProgressBar* makeBar(QWidget* area, int maximum) {
  auto* b = new QProgressBar(area);
  b->setRange(0, maximum);
  b->setValue(0);
  b->setTextVisible(false);
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The icon animation

bool CProgressDlgAnimateIcon::Init(QWidget* window, const std::vector<int>& ids) {
  // Clearing the old state first lets Init run again. ready_ stays false on every early return, so
  // one missing icon leaves the animation unready and the next OnInitDialog tries again.
  Stop();
  ClearIcons();
  ready_ = false;
  if (window == nullptr || ids.empty()) return false;
  for (int id : ids) {
    const QIcon icon = LoadProgressIcon(id);
    if (icon.isNull()) return false;
    AddIcon(icon);
  }
  SetWindow(window);
  ready_ = true;
  return true;
}

const std::vector<int>& CProgressDlg::IconIds() {
  // Built once, on the first call: 155 to 169 in order and then 179, which makes 16 ids.
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int id = 155; id <= 169; ++id) v.push_back(id);
    v.push_back(179);
    return v;
  }();
  return ids;
}

bool CProgressDlg::OnInitDialog() {
  const bool r = CDialogEx::OnInitDialog();
  if (!m_animation.ready()) m_animation.Init(this, IconIds());
  // Where the caption shows no icon, the dialog shows the animated one itself.
  auto* shown = new QLabel(TemplateArea());
  shown->setObjectName(QStringLiteral("animationIcon"));
  shown->setFixedSize(32, 32);
  // Column 3 lies to the right of the labels and values that BuildTextRows puts in columns 0 and
  // 1; the icon spans the first two rows.
  if (auto* grid = qobject_cast<QGridLayout*>(TemplateArea()->layout())) grid->addWidget(shown, 0, 3, 2, 1);
  // Every change of the window icon is copied into the label. With the label as context, the
  // connection ends when the label is destroyed.
  connect(this, &QWidget::windowIconChanged, shown, [shown](const QIcon& icon) { shown->setPixmap(icon.pixmap(32, 32)); });
  return r;
}

// Makes four rows with a fixed label in column 0 and an empty value label in column 1, registered
// under its id. Only the last row differs between the dialogs, and rows from 4 on are left for the
// caller's bars.
QGridLayout* CProgressDlg::BuildTextRows(const QString& countLabel, int countId) {
  auto* grid = new QGridLayout(TemplateArea());
  const QString labels[] = {QStringLiteral("File type:"), QStringLiteral("Source Location:"),
                            QStringLiteral("Target Location:"), countLabel};
  const int ids[] = {1008, 1009, 1010, countId};
  for (int row = 0; row < 4; ++row) {
    label(grid, TemplateArea(), labels[row], row, 0);
    SetControl(ids[row], label(grid, TemplateArea(), QString(), row, 1));
  }
  return grid;
}

bool CProgressDlg::RestartAnimation() {
  // Stopped first, because a dialog that is already up and animated can be shown again.
  m_animation.Stop();
  m_animation.Start(50);
  return true;
}

// There is nothing to hide at this level; the block and byte dialogs stop the animation and hide
// their own window.
bool CProgressDlg::HideProgress() { return true; }

// Without a driver or a running worker there is nothing to stop, so the window is simply hidden.
// Otherwise the request only asks the worker to end, and the window stays visible while it does.
void CProgressDlg::CancelDriver() {
  if (m_driver == nullptr || !m_driver->workerRunning()) {
    m_animation.Stop();
    hide();
    return;
  }
  m_driver->RequestCancel();
}

void CProgressDlg::OnCancel() { CancelDriver(); }

void CProgressDlg::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window by itself; CancelDriver decides whether it
  // goes.
  event->ignore();
  CancelDriver();
}

// ---------------------------------------------------------------------------------------
// Blocks

void CProgressOstraA::BuildTemplate() {
  QGridLayout* grid = BuildTextRows(QStringLiteral("Blocks:"), 1011);
  m_short = makeBar(TemplateArea(), 100);
  m_long = makeBar(TemplateArea(), 1000);
  grid->addWidget(m_short, 4, 0, 1, 2);
  grid->addWidget(m_long, 5, 0, 1, 3);
  SetControl(1012, m_short);
  SetControl(1013, m_long);
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
}

// The bars exist only once BuildTemplate has run, so this must have succeeded before UpdateBlocks
// or ShowBlocks is called.
bool CProgressOstraA::CreateForDriver(drivers::COstra* driver) {
  if (!CDialogEx::Create(IDD, parentWidget())) return false;
  hide();
  m_driver = driver;
  for (int id : {1008, 1009, 1010, 1011}) SetDlgItemText(id, QString());
  return true;
}

bool CProgressOstraA::SetCaption(int stringId) {
  QString caption;
  // An id without text keeps the old title and reports false.
  if (!tableText(stringId, caption)) return false;
  setWindowTitle(caption);
  return true;
}

bool CProgressOstraA::SetFileType(int stringId) {
  QString text;
  // Unlike in SetCaption, an id without text clears the field here and still counts as success.
  tableText(stringId, text);
  SetDlgItemText(1008, text);
  return true;
}

bool CProgressOstraA::SetSourceText(const std::string& path) {
  SetDlgItemText(1009, shortened(path));
  return true;
}

bool CProgressOstraA::SetTargetText(const std::string& path) {
  SetDlgItemText(1010, shortened(path));
  return true;
}

bool CProgressOstraA::UpdateBlocks(unsigned count) {
  SetDlgItemText(1011, QString::number(count));
  // A block count comes without a total, so the bars run round instead of filling up once: the
  // short one starts again every 100 blocks, the long one every 1000. A count of 1234 puts them at
  // 34 and 234.
  m_short->setValue(static_cast<int>(count % 100));
  m_long->setValue(static_cast<int>(count % 1000));
  return true;
}

bool CProgressOstraA::ShowBlocks(unsigned count) {
  show();
  UpdateBlocks(count);
  update();
  return RestartAnimation();
}

bool CProgressOstraA::HideProgress() {
  CProgressDlg::HideProgress();
  m_animation.Stop();
  // Hiding is allowed before the window has been created and then does nothing.
  if (IsWindowCreated()) hide();
  return true;
}

void CProgressOstraA::OnMessage(const drivers::DriverMessage& message) {
  // Only wParam, the block count, is used; messages with other ids are ignored.
  if (message.id == drivers::WM_TRANSFER_RECEIVED || message.id == drivers::WM_TRANSFER_SENT)
    UpdateBlocks(static_cast<unsigned>(message.wParam));
}

QString CProgressOstraA::blocksText() const { return GetDlgItemText(1011); }
int CProgressOstraA::shortBar() const { return m_short->value(); }
int CProgressOstraA::longBar() const { return m_long->value(); }

// ---------------------------------------------------------------------------------------
// Bytes

void CByteProgressDlg::BuildTemplate() {
  QGridLayout* grid = BuildTextRows(QStringLiteral("Transferred:"), 1019);
  m_bar = makeBar(TemplateArea(), 100);
  grid->addWidget(m_bar, 4, 0, 1, 3);
  SetControl(1020, m_bar);
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
}

bool CByteProgressDlg::CreateForDriver(drivers::COstra* driver) {
  if (!CDialogEx::Create(templateId(), parentWidget())) return false;
  hide();
  // Kept for CancelDriver, which asks it whether a worker is running. A null driver is allowed and
  // makes Cancel just hide the window.
  m_driver = driver;
  for (int id : {1008, 1009, 1010, 1019}) SetDlgItemText(id, QString());
  return true;
}

bool CByteProgressDlg::SetCaption(int stringId) {
  QString caption;
  if (!tableText(stringId, caption)) return false;
  setWindowTitle(caption);
  return true;
}

bool CByteProgressDlg::SetProgress(std::uint64_t done, std::uint64_t total) {
  // A total of 0 cannot give a percentage; it serves as the reset, with an empty bar and no count.
  if (total != 0) {
    // Whole percent, rounded down and held at 100: 512 of 2048 gives 25, while 2100 of 2048 gives
    // 102 and shows as 100.
    m_bar->setValue(static_cast<int>(std::min<std::uint64_t>(done * 100 / total, 100)));
    QString shown = QString::fromStdString(drivers::textUtf8(335));
    for (const std::uint64_t value : {done, total}) {
      // Each pass replaces the first "%lu" still left, so done fills the first place and total the
      // second. A text with fewer places just shows fewer numbers.
      const int at = static_cast<int>(shown.indexOf(QStringLiteral("%lu")));
      if (at >= 0) shown.replace(at, 3, QString::number(value));
    }
    SetDlgItemText(1019, shown);
  } else {
    m_bar->setValue(0);
    SetDlgItemText(1019, QString());
  }
  return true;
}

bool CByteProgressDlg::ShowProgress(std::uint64_t done, std::uint64_t total) {
  show();
  SetProgress(done, total);
  return RestartAnimation();
}

bool CByteProgressDlg::HideProgress() {
  CProgressDlg::HideProgress();
  m_animation.Stop();
  if (IsWindowCreated()) hide();
  return true;
}

void CByteProgressDlg::OnTransferItem(long long size, const drivers::ItemTexts& item) {
  QString type;
  // Id 352 is shown as two table texts joined by a slash; other ids are looked up directly, and
  // one without text clears the field.
  if (item.kindTextId == 352) {
    type = QString::fromStdString(drivers::textUtf8(338) + "/" + drivers::textUtf8(420));
  } else {
    tableText(item.kindTextId, type);
  }
  SetDlgItemText(1008, type);
  SetDlgItemText(1009, shortenedItem(item.source));
  SetDlgItemText(1010, shortenedItem(item.targetFolder));
  // The total of 0 clears the bar and count left by the previous item until the next received or
  // sent message.
  SetProgress(static_cast<std::uint64_t>(size), 0);
}

void CByteProgressDlg::OnMessage(const drivers::DriverMessage& message) {
  // An item message starts a new file and carries its texts; the transfer messages carry the bytes
  // done in wParam and the total in lParam.
  if (message.id == drivers::WM_TRANSFER_ITEM) OnTransferItem(message.wParam, message.item);
  else if (message.id == drivers::WM_TRANSFER_RECEIVED || message.id == drivers::WM_TRANSFER_SENT)
    SetProgress(static_cast<std::uint64_t>(message.wParam), static_cast<std::uint64_t>(message.lParam));
}

int CByteProgressDlg::bar() const { return m_bar->value(); }
QString CByteProgressDlg::transferredText() const { return GetDlgItemText(1019); }
QString CByteProgressDlg::fileTypeText() const { return GetDlgItemText(1008); }
QString CByteProgressDlg::sourceText() const { return GetDlgItemText(1009); }

// ---------------------------------------------------------------------------------------
// Delete

void CDelete::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  label(grid, TemplateArea(), QStringLiteral("Deleting file:"), 0, 0);
  QLabel* file = label(grid, TemplateArea(), QString(), 1, 0);
  // OnDeleteItem shows the path in full, not shortened as in the progress dialogs, so a long one
  // has to wrap.
  file->setWordWrap(true);
  SetControl(1018, file);
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
}

bool CDelete::CreateForDriver(drivers::COstra* driver) {
  // Both twins show template 114.
  if (!CDialogEx::Create(IDD, parentWidget())) return false;
  hide();
  m_driver = driver;
  SetDlgItemText(1018, QString());
  return true;
}

bool CDelete::SetMessage(int stringId) {
  // Cleared before the caption is looked up, so the last file of an earlier run never stays
  // visible, even when the id has no text.
  SetDlgItemText(1018, QString());
  QString caption;
  if (!tableText(stringId, caption)) return false;
  setWindowTitle(caption);
  return true;
}

bool CDelete::ShowCentered() {
  show();
  return true;
}

bool CDelete::Hide() {
  if (IsWindowCreated()) hide();
  return true;
}

// The instrument's item in engine text.
void CDelete::OnDeleteItem(const drivers::ItemTexts& item) { SetDlgItemText(1018, platform::text::fromGbk(item.source)); }

QString CDelete::fileText() const { return GetDlgItemText(1018); }

void CDelete::OnCancel() {
  // The same rule as CProgressDlg::CancelDriver, without an animation to stop.
  if (m_driver == nullptr || !m_driver->workerRunning()) {
    hide();
    return;
  }
  m_driver->RequestCancel();
}

// ---------------------------------------------------------------------------------------
// Initiating communication

void CInitComDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  QLabel* one = label(grid, TemplateArea(), QString(), 0, 0);
  QLabel* two = label(grid, TemplateArea(), QString(), 1, 0);
  one->setAlignment(Qt::AlignCenter);
  two->setAlignment(Qt::AlignCenter);
  SetControl(1015, one);
  SetControl(1016, two);
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
  // Qt hides a visible window when its flags change, so this is done while the dialog is being
  // built and not later.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

bool CInitComDlg::Create() {
  if (!CDialogEx::Create(IDD, parentWidget())) return false;
  hide();
  SetDlgItemText(1015, QString());
  SetDlgItemText(1016, QString());
  return true;
}

bool CInitComDlg::ShowMessage(int line1Id, int line2Id, bool showCancel) {
  QString one, two;
  tableText(line1Id, one);
  tableText(line2Id, two);
  // Stays empty: the overload only tests whether the pointer is null, to decide if Cancel is
  // visible, and never reads the text.
  const QString third;
  return ShowMessage(one, two, showCancel ? &third : nullptr);
}

bool CInitComDlg::ShowMessage(const QString& line1, const QString& line2, const QString* third) {
  // DriverWindows asks for no Cancel here; its waitForListing shows the button for the length of a
  // wait and hides it again.
  if (QWidget* cancel = GetDlgItem(IDCANCEL)) cancel->setVisible(third != nullptr);
  show();
  repaint();
  SetDlgItemText(1015, line1);
  SetDlgItemText(1016, line2);
  return true;
}

bool CInitComDlg::SetLine(int line, int stringId) {
  // Lines count from 1. Without this test any other number would overwrite the second line.
  if (line != 1 && line != 2) return false;
  QString text;
  tableText(stringId, text);
  SetDlgItemText(line == 1 ? 1015 : 1016, text);
  return true;
}

bool CInitComDlg::Hide() {
  hide();
  return true;
}

// Any number but 1 reads the second line.
QString CInitComDlg::line(int number) const { return GetDlgItemText(number == 1 ? 1015 : 1016); }

// ---------------------------------------------------------------------------------------
// Copy

void CCopyDialog::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const QString source = QString::fromStdString(drivers::textUtf8(429)) + ":";
  const QString destination = QString::fromStdString(drivers::textUtf8(430)) + ":";
  const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The paths are copied into the labels now, and the labels get no control id to change them by
  // later. Create therefore stores both paths before it calls the base class.
  const QString texts[] = {source, destination, m_source, m_destination};
  // Row and column for each text: the two headings go in column 0 and the two paths beside them in
  // column 1.
  const int places[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    QLabel* l = label(grid, TemplateArea(), texts[i], places[i][0], places[i][1]);
    l->setFont(font);
  }
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
  // With closeEvent refusing as well, the window offers no button that ends it; the code that
  // opened it has to take it down.
  if (QWidget* cancel = GetDlgItem(IDCANCEL)) cancel->hide();
}

void CCopyDialog::Create(const QString& title, const QString& source, const QString& destination) {
  m_title = title;
  m_source = source;
  m_destination = destination;
  // Placed and sized before it shows: its frame is fixed at the size it shows with.
  move(0, 0);
  resize(400, 120);
  setWindowTitle(title);
  CDialogEx::Create(120, parentWidget());
}

void CCopyDialog::closeEvent(QCloseEvent* event) { event->ignore(); }
