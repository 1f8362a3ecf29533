/*
 * Runs the directory pages of the install wizard from one table of rows, so that the pages differ
 * by data and not by class. A folder arrives from the profile, the browse dialog or the edit;
 * MakeCurrent checks it, Scan fills components_ on a worker thread, and the combo and list are
 * then rebuilt from components_ without reading the disk again. The texts on screen are for
 * display only: each entry carries its raw bytes as item data, and lookups use those. Because
 * filling the widgets is done with their signals blocked, the handlers set the wizard buttons
 * themselves afterwards.
 */
#include "software-upload/application/wizard/sheet/DirectoryPage.h"

#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/UserInputHold.h"
#include "platform/ui/Window.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/windows/FileSearchWnd.h"
#include "software-upload/application/wizard/WizardFiles.h"
#include "software-upload/application/wizard/WizardLastFolder.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"
#include "software-upload/engine/ShownHeaderText.h"
#include "software-upload/engine/UploadPaths.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/UploadUiPort.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <mutex>
#include <utility>

namespace fenlo {

namespace {

using wizard::LinePage;
using wizard::WizardPage;

using Sheet = CInstWizardPropertySheet;

bool holdsListMark(const std::string& directory) { return directory.find('>') != std::string::npos; }

// A component line's own bytes (GBK, QByteArray): its component is found by them, never by
// the shown text.
constexpr int kLineRole = Qt::UserRole;

// How often the search window shows the scan's progress.
constexpr int kSearchWindowRefreshMs = 30;

// Built on first use and kept until the program ends, so the pointers that DirectoryPageRowOf
// hands out stay valid.
const std::vector<DirectoryPageRow>& rows() {
  static const std::vector<DirectoryPageRow> kRows = {
      {WizardPage::SystemFirmware, "软件安装－系统固件", 1180, 1195, false, true, false, wizard::kSystemFirmwarePage,
       false, LinePage::SystemFirmware, NextRule::SingleLine, {"选择系统固件所在目录。", "选择您要安装的系统固件。"}},
      {WizardPage::Language, "系统语言", 1189, 1183, false, true, true, wizard::kLanguagePage, false,
       LinePage::Language, NextRule::Language, {"选择系统语言目录。", "选择语言。", "选择您要安装的语言。"}},
      {WizardPage::Edm, "Fenlo－EDM固件", 1191, 1194, false, true, false, wizard::kEdmPage, false, LinePage::Edm,
       NextRule::SingleLine, {"选择EDM固件的目录。", "选择EDM固件"}},
      {WizardPage::Krex, "Fenlo－ Krex 固件", 1192, 1193, false, true, false, wizard::kKrexPage, false,
       LinePage::Krex, NextRule::SingleLine, {"选择Krex 固件的目录。", "选择Krex 固件"}},
      {WizardPage::Applications, "Fenlo － SolvarTerrak应用程序", 1196, 1208, true, false, true,
       wizard::kApplicationsPage, true, LinePage::Applications, NextRule::EveryLine,
       {"选择SolvarTerrak应用程序的目录。", "选择语言。", "选择SolvarTerrak应用程序并定义上载次序。"}},
      {WizardPage::Configuration, "Fenlo － 配置", 1200, 1201, true, true, true, wizard::kConfigurationPage, false,
       LinePage::Configuration, NextRule::EveryLine, {"选择配置目录。", "选择语言。", "选择配置文件"}},
      {WizardPage::Sqr, "Fenlo － Scanra固件", 1209, 1210, false, true, false, wizard::kSqrPage, false, LinePage::Sqr,
       NextRule::SingleLine, {"请选择Scanra固件所在目录。", "请选择您要安装的Scanra固件。"}},
  };
  return kRows;
}

// The mark stands only between names: "a" and "b" give "a>b", and no names give an empty text.
// This is why names holding ">" are kept out of the scan.
std::string joined(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) list += (i == 0 ? "" : ">") + names[i];
  return list;
}

}  // namespace

// Null for a page without a row in the table; the caller has to test for it.
const DirectoryPageRow* DirectoryPageRowOf(WizardPage page) {
  for (const DirectoryPageRow& row : rows()) {
    if (row.page == page) return &row;
  }
  return nullptr;
}

CInstWizardDirectoryPage::CInstWizardDirectoryPage(Sheet& sheet, const DirectoryPageRow& row)
    : CInstWizardPage(sheet, row.page, QString::fromUtf8(row.caption)), row_(row) {
  auto* grid = new QGridLayout(this);
  int line = 0;
  for (const char* text : row.instructions) grid->addWidget(new QLabel(QString::fromUtf8(text), this), line++, 0, 1, 3);
  edit_ = new QLineEdit(this);
  browse_ = new QPushButton(QStringLiteral("..."), this);
  grid->addWidget(edit_, line, 0, 1, 2);
  grid->addWidget(browse_, line++, 2);
  if (row.hasCombo) {
    combo_ = new QComboBox(this);
    grid->addWidget(combo_, line++, 0, 1, 3);
    SetControl(kLanguageCombo, combo_);
    // activated is sent only when the user chooses an entry, not when the code sets the index, so
    // refilling the combo does not come back here.
    connect(combo_, &QComboBox::activated, this, [this] { OnLanguageChange(); });
  }
  list_ = new QListWidget(this);
  list_->setSelectionMode(row.multiSelection ? QAbstractItemView::MultiSelection
                                             : QAbstractItemView::SingleSelection);
  list_->setSortingEnabled(row.sorted);
  grid->addWidget(list_, line, 0, 1, 2);
  if (row.page == WizardPage::Applications) {
    spin_ = new QSpinBox(this);
    // The spin box serves as a pair of up and down buttons. It rests at 0, and a click gives 1 or
    // -1, which is passed on as the step.
    spin_->setRange(-1, 1);
    spin_->setValue(0);
    grid->addWidget(spin_, line, 2);
    SetControl(kOrderSpin, spin_);
    connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
      if (value == 0) return;
      OnOrderSpin(value);
      // Back to 0, or the next click in the same direction would already be at the end of the
      // range and send nothing. The signal is blocked because this reset is not a step.
      const QSignalBlocker block(spin_);
      spin_->setValue(0);
    });
  }
  ++line;
  grid->addWidget(new QLabel(QStringLiteral("击取消按钮退出软件安装向导。"), this), line++, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("击下一步按钮继续软件的安装。"), this), line, 0, 1, 3);
  SetControl(row.editId, edit_);
  SetControl(row.listId, list_);
  SetControl(kBrowse, browse_);
  connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
  // textChanged also follows setText, which is why the code that fills the edit blocks its
  // signals.
  connect(edit_, &QLineEdit::textChanged, this, [this] { OnDirectoryChange(); });
  // Sent when Enter is pressed or the edit loses the focus. A refusal waits for this moment, so no
  // message interrupts the typing.
  connect(edit_, &QLineEdit::editingFinished, this, [this] { OnDirectoryTyped(); });
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnListSelChange(); });
}

std::string CInstWizardDirectoryPage::ReadLastDirectory() const {
  return wizard::KeptLastFolder(sheet_.ProfileFile(), Kind(), sheet_.InstrumentClass());
}

void CInstWizardDirectoryPage::SaveLastDirectory() {
  wizard::KeepLastFolder(sheet_.ProfileFile(), Kind(), sheet_.InstrumentClass(), directory_);
}

QString CInstWizardDirectoryPage::ShownFolder(const std::string& directory) {
  // Its drive path, a part in GBK bytes beside its UTF-8 twin marked "(GBK)": typed again,
  // the mark names the same folder.
  const std::string native = upload::NativeUploadPath(directory);
  // Text that names no folder is shown as it stands, so the user still sees what was given.
  return native.empty() ? platform::text::shownFileName(directory)
                        : QString::fromStdString(platform::fs::shownPathMarked(native));
}

// Returns true only if the sheet's folder really changed to this one. Callers scan after true and
// empty the list after false.
bool CInstWizardDirectoryPage::MakeCurrent(const std::string& directory) {
  // A folder whose name holds the file list's separator cannot be uploaded from (the list
  // would split it): typed, browsed or kept, it is never scanned.
  if (directory.empty() || holdsListMark(directory)) return false;
  const std::string native = upload::NativeUploadPath(directory);
  return !native.empty() && sheet_.Folder().Change(native);
}

void CInstWizardDirectoryPage::OnInitDialog() {
  const std::string last = ReadLastDirectory();
  // "None" is what KeptLastFolder returns for both a missing and an unusable entry; the page then
  // starts with an empty edit and no scan.
  if (last == "None") return;
  directory_ = last;
  // Set together with directory_ so that OnDirectoryChange can tell a folder already handled from
  // a new one.
  lastScanned_ = last;
  if (!MakeCurrent(last)) {
    list_->clear();
    return;
  }
  {
    // Without the block, setText would run OnDirectoryChange, which could scan the folder a second
    // time.
    const QSignalBlocker block(edit_);
    edit_->setText(ShownFolder(last));
  }
  Scan();
  SaveLastDirectory();
}

void CInstWizardDirectoryPage::Scan() {
  ++scans_;
  // While the folder is read the page lists nothing: the lines of the folder before would be
  // taken for this one's.
  {
    // Clearing a list that has a selection reports a selection change, and OnListSelChange would
    // then offer Next for an empty list.
    const QSignalBlocker quietList(list_);
    const QSignalBlocker quietCombo(combo_);
    list_->clear();
    if (row_.hasCombo) combo_->clear();
  }
  {
    upload::WaitCursor wait;
    CFileSearchWnd search;
    // Over the wizard, not the main window: the modal wizard would keep its Cancel from the
    // user.
    search.Create(platform::ui::windowHandle(window()));
    // The scan runs off the window's thread; the search window shows the file being read and
    // steps its bar, and its Cancel is the only input taken meanwhile.
    struct Shared {
      std::mutex mutex;
      std::string name;
      std::size_t done = 0, total = 0;
      std::atomic<bool> stop{false};
    } shared;
    search.CancelButton()->show();
    QObject::connect(search.CancelButton(), &QPushButton::clicked, &search, [&shared] { shared.stop = true; });
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &search, [&] {
      std::lock_guard<std::mutex> lock(shared.mutex);
      search.SetDlgItemText(CFileSearchWnd::IDC_FILE_NAME, platform::text::shownFileName(shared.name));
      if (QProgressBar* bar = search.SearchBar()) {
        // The bar takes int, so larger counts are capped at INT_MAX. Until the first file is
        // reported the range is 0 to 0, which Qt draws as a busy bar.
        bar->setRange(0, static_cast<int>(std::min<std::size_t>(shared.total, INT_MAX)));
        bar->setValue(static_cast<int>(std::min<std::size_t>(shared.done, INT_MAX)));
      }
    });
    shown.start(kSearchWindowRefreshMs);
    wizard::ComponentList found;
    const int family = sheet_.Family();
    scanning_ = true;
    {
      platform::ui::UserInputHold hold(&search, platform::ui::UserInputHold::Close::Hold);
      // found and shared are captured by reference, so this call must not return before the scan
      // has ended.
      runOnWorker([&] {
        wizard::ScanDirectory(row_.scanKind, directory_, found, std::string(), row_.applications, family,
                              [&shared](const std::string& name, std::size_t done, std::size_t total) {
                                std::lock_guard<std::mutex> lock(shared.mutex);
                                shared.name = name;
                                shared.done = done;
                                shared.total = total;
                                // False after Cancel makes ScanDirectory clear its list and
                                // return, so a cancelled scan ends as an empty one.
                                return !shared.stop.load();
                              });
        return 0;
      });
    }
    scanning_ = false;
    // Handed over only when the worker is done; until then components_ still holds the result of
    // the scan before.
    components_ = std::move(found);
    search.hide();
  }
  // The combo comes first because it can change language_, and the lines depend on that.
  if (row_.hasCombo) FillLanguageCombo();
  FillComponentList();
}

void CInstWizardDirectoryPage::OnBrowse() {
  const std::string last = ReadLastDirectory();
  // Moves the sheet's folder to the kept one before the dialog is given that folder. The result is
  // not needed: if the change fails, the dialog works with the folder as it is.
  if (last != "None") MakeCurrent(last);
  CSelectDirectoryDlg dialog(sheet_.Folder(), this);
  // Cancel in the dialog leaves directory_, the edit and the list as they were.
  if (dialog.DoModal() != platform::ui::IDOK) return;
  directory_ = dialog.GetPath();
  {
    const QSignalBlocker block(edit_);
    edit_->setText(ShownFolder(directory_));
  }
  // Recorded before the check, so a refused folder counts as handled too.
  lastScanned_ = directory_;
  if (MakeCurrent(directory_)) {
    Scan();
    SaveLastDirectory();
  } else {
    list_->clear();
  }
  // A new list (empty after a cancelled scan) has no line chosen.
  sheet_.SetWizardButtons(ButtonsForSelection());
}

// Runs at each change of the text, not only at the end of typing, so a partly typed path that
// already names a folder is scanned as well.
void CInstWizardDirectoryPage::OnDirectoryChange() {
  // The folder the edit shows stands for its bytes; a typed one is UTF-8.
  const QString text = edit_->text();
  // Nothing to do when the text is that of the folder handled last, for example after a change
  // that was undone before another path was taken up.
  if (text == platform::text::shownFileName(lastScanned_)) return;
  directory_ = platform::text::toFileName(text);
  lastScanned_ = directory_;
  // A refusal belongs to one text; the next change drops it before the new text is judged.
  typedRefusal_ = {};
  if (MakeCurrent(directory_)) {
    Scan();
    SaveLastDirectory();
  } else {
    std::string refusal;
    // Keeps the reason for OnDirectoryTyped. The mark is tested first because MakeCurrent refuses
    // it before looking at the path. The second branch calls NativeUploadPath just to have the
    // reason filled in; if there is none, nothing is kept and no message follows.
    if (holdsListMark(directory_))
      typedRefusal_ = {CSelectDirectoryDlg::kFolderHoldsMark, text.toStdString()};
    else if (upload::NativeUploadPath(directory_, &refusal); !refusal.empty())
      typedRefusal_ = {CSelectDirectoryDlg::kFolderRefused, platform::ui::shownReason(refusal)};
    list_->clear();  // the components stay, without lines
  }
  // Must come last: clearing the list above can run OnListSelChange, which offers Next without
  // looking at the list.
  sheet_.SetWizardButtons(ButtonsForSelection());
}

void CInstWizardDirectoryPage::OnDirectoryTyped() {
  if (typedRefusal_.id == 0) return;
  // Taken out before the message is shown. The message takes the focus from the edit, which can
  // send editingFinished again, and the same refusal would otherwise appear twice.
  const TypedRefusal refusal = std::exchange(typedRefusal_, {});
  upload::ask(upload::formatUtf8(refusal.id, refusal.text), platform::prompt::Icon::Warning, refusal.id);
}

void CInstWizardDirectoryPage::FillLanguageCombo() {
  const wizard::LanguageCombo filled = wizard::FillLanguageCombo(row_.lines, components_, language_);
  const QSignalBlocker block(combo_);
  combo_->clear();
  for (const std::string& entry : filled.entries)
    combo_->addItem(QString::fromStdString(upload::ShownHeaderText(entry)), QByteArray::fromStdString(entry));
  // Sorted by the shown text, so positions no longer follow filled.entries; the current entry is
  // therefore looked up by its bytes afterwards.
  combo_->model()->sort(0);
  combo_->setEnabled(combo_->count() > 0);
  language_ = filled.language;
  // For "none" there is no such entry: findData gives -1 and the combo shows no choice.
  combo_->setCurrentIndex(combo_->findData(QByteArray::fromStdString(language_)));
}

void CInstWizardDirectoryPage::FillComponentList() {
  const QSignalBlocker block(list_);
  list_->clear();
  // The call also writes the display line into each component of components_, so lines and
  // components stay in step only if both come from the same call.
  for (const std::string& line : wizard::FillComponentList(row_.lines, components_, language_, sheet_.Family())) {
    if (!line.empty()) AddLine(line);
  }
}

void CInstWizardDirectoryPage::AddLine(const std::string& line) {
  // Given list_ as its parent, the item enters the list at once and is owned by it. In a sorted
  // list its row is not known beforehand, so the data is set through the pointer.
  auto* item = new QListWidgetItem(QString::fromStdString(upload::ShownHeaderText(line)), list_);
  item->setData(kLineRole, QByteArray::fromStdString(line));
}

// The row must lie between 0 and count() - 1, since item() gives null outside that range and the
// result is used unchecked.
std::string CInstWizardDirectoryPage::LineAt(int row) const {
  return list_->item(row)->data(kLineRole).toByteArray().toStdString();
}

void CInstWizardDirectoryPage::OnLanguageChange() {
  // Takes the entry's bytes, not its shown text. FillLanguageCombo then finds the same entry again
  // by them, and the lines are rebuilt for the new language without a scan.
  language_ = combo_->currentData().toByteArray().toStdString();
  FillLanguageCombo();
  FillComponentList();
}

// Also runs when a line is deselected, so Next can be on with nothing chosen; OnWizardNext checks
// the selection itself.
void CInstWizardDirectoryPage::OnListSelChange() { sheet_.SetWizardButtons(Sheet::kBack | Sheet::kNext); }

// Reads the lines back from the list, not from components_, so that earlier moves are kept. A step
// of 1 moves the line one row down, -1 one row up.
void CInstWizardDirectoryPage::OnOrderSpin(int step) {
  std::vector<std::string> lines;
  for (int i = 0; i < list_->count(); ++i) lines.push_back(LineAt(i));
  const wizard::SpinResult moved = wizard::OrderSpin(lines, SelectedRows(), step);
  // Equal lines mean no single selection or a line already at the end; leaving the list alone
  // keeps the selection.
  if (moved.lines == lines) return;
  const QSignalBlocker block(list_);
  list_->clear();
  for (const std::string& line : moved.lines) AddLine(line);
  // Rebuilding the list loses the selection. Setting it on the moved line lets the next click
  // carry the same line further.
  if (moved.selected >= 0) list_->item(moved.selected)->setSelected(true);
}

bool CInstWizardDirectoryPage::HasCurrentLine() const { return !SelectedRows().empty(); }

// Rows come in ascending order whatever the order of clicking, and OnWizardNext builds its file
// list in that order.
std::vector<int> CInstWizardDirectoryPage::SelectedRows() const {
  std::vector<int> selected;
  for (int i = 0; i < list_->count(); ++i) {
    if (list_->item(i)->isSelected()) selected.push_back(i);
  }
  return selected;
}

// Back leads nowhere on the system firmware page of the reduced wizard (it is the first page).
int CInstWizardDirectoryPage::BackOnlyButtons() const {
  return Kind() == WizardPage::SystemFirmware && !sheet_.FullWizard() ? 0 : Sheet::kBack;
}

// Next while a line is chosen (the reduced wizard's first page offers it from the start).
int CInstWizardDirectoryPage::ButtonsForSelection() const {
  if (Kind() == WizardPage::SystemFirmware && !sheet_.FullWizard()) return Sheet::kNext;
  const int back = BackOnlyButtons();
  return HasCurrentLine() ? back | Sheet::kNext : back;
}

void CInstWizardDirectoryPage::OnSetActive() {
  if (Kind() == WizardPage::SystemFirmware) sheet_.Flow().SystemFirmwareActivated();
  // The buttons belong to the sheet and still show the state of the page left, so they are worked
  // out anew at each activation.
  sheet_.SetWizardButtons(ButtonsForSelection());
}

void CInstWizardDirectoryPage::OnWizardBack() { sheet_.SetActivePage(sheet_.Flow().Back(Kind())); }

void CInstWizardDirectoryPage::OnWizardNext() {
  const std::vector<int> selected = SelectedRows();
  // Next can be pressed without a selection, for instance on the reduced wizard's first page,
  // which offers it from the start. The page then stays and takes Next away.
  if (selected.empty()) {
    sheet_.SetWizardButtons(BackOnlyButtons());
    return;
  }
  std::string fileList;
  std::string summary;
  switch (row_.next) {
    case NextRule::SingleLine: {
      summary = LineAt(selected.front());
      // The component is found by the bytes of its line. Without a match the page stays and the
      // flow is told nothing.
      const upload::CUploadComponent* component = wizard::FindComponentByText(summary, components_);
      if (component == nullptr) return;
      fileList = component->fileList;
      break;
    }
    case NextRule::Language: {
      summary = LineAt(selected.front());
      const std::string language = wizard::LanguageByContainment(language_);
      std::vector<std::string> names;
      for (const upload::CUploadComponent& c : components_) {
        // The summary names one line, but files are collected from each kind 1 component of the
        // language. language_ is passed whole, because it can say more than the description, as in
        // "ARABIC (indian numbers)".
        if (c.kind == 1 && c.description == language)
          wizard::CollectUploadFiles(c, language_, components_, directory_, names);
      }
      // Without files there is nothing to install, so the page stays.
      if (names.empty()) return;
      fileList = joined(names);
      break;
    }
    case NextRule::EveryLine: {
      std::vector<std::string> names;
      // Files follow the order of the rows, so on the applications page the order set with the
      // spin box becomes the order of the file list.
      for (int row : selected) {
        const std::string line = LineAt(row);
        summary += line + "\r\n";
        if (const upload::CUploadComponent* c = wizard::FindComponentByText(line, components_))
          wizard::CollectUploadFiles(*c, language_, components_, directory_, names);
      }
      fileList = joined(names);
      break;
    }
  }
  const WizardPage next = sheet_.Flow().DirectoryNext(Kind(), directory_, fileList, summary);
  // The flow answers with the same page when it wants to stay; activating it again is avoided.
  if (next != Kind()) sheet_.SetActivePage(next);
}

}  // namespace fenlo
