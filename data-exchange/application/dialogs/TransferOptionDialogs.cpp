/*
 * Lets the user name, choose or confirm what a file transfer needs, and decides when each answer
 * is complete enough to accept. BuildTemplate creates the widgets and registers them under numeric
 * ids; DoDataExchange ties the texts among them to members by those same ids, so an id must be
 * changed in both places. OnInitDialog then fills the lists, preselects and sets the first state
 * of the buttons, using the widget pointers unchecked, so BuildTemplate has to run before it.
 * Later input reaches the same checks through Qt signals. List choices are not part of the
 * exchange: the OnOK overrides copy them into members before they end the dialog.
 */
#include "data-exchange/application/dialogs/TransferOptionDialogs.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "maker/uxk002/ComboBoxEx.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

// Profile section that keeps one file extension per format, with the format's name as key;
// RememberExtension writes it and UpdateExtension reads it.
constexpr char kExtensionSection[] = "Format Extensions";

QString uiText(int id) { return QString::fromStdString(drivers::textUtf8(id)); }

// The label is a child of area, which deletes it, so callers may drop the returned pointer.
QLabel* addLabel(QGridLayout* grid, QWidget* area, const QString& text, int row, int column) {
  auto* label = new QLabel(text, area);
  grid->addWidget(label, row, column);
  return label;
}

// The text up to the last ".", all of it when there is none.
QString withoutExtension(const QString& name) {
  // Only the last dot counts: "a.b.txt" gives "a.b", while ".txt" gives an empty text, which the
  // callers treat as no name at all.
  const int dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

// The rows "Source File:" and the target's label with their statics (1026, 1028).
std::pair<QLabel*, QLabel*> sourceAndTargetRows(QGridLayout* grid, QWidget* area, const QString& targetLabel) {
  // Fills grid rows 0 and 1 and registers nothing; the caller gives the two empty value labels
  // their ids and continues at row 2.
  addLabel(grid, area, QStringLiteral("Source File:"), 0, 0);
  QLabel* source = addLabel(grid, area, QString(), 0, 1);
  addLabel(grid, area, targetLabel, 1, 0);
  return {source, addLabel(grid, area, QString(), 1, 1)};
}

// Null when the id has no control or its control is not a push button, so the result needs a check
// before use.
QPushButton* button(CDialogEx& dialog, int id) { return qobject_cast<QPushButton*>(dialog.GetDlgItem(id)); }

}  // namespace

// Copes with a dialog that lacks either button. Each dialog calls this again after a change that
// can alter its condition, since nothing here watches the input.
void ApplyOkRule(CDialogEx& dialog, bool condition) {
  QPushButton* ok = button(dialog, IDOK);
  QPushButton* cancel = button(dialog, IDCANCEL);
  if (ok) {
    ok->setEnabled(condition);
    ok->setDefault(condition);
  }
  // Exactly one of the two is made the default, so Enter on an incomplete dialog meets Cancel and
  // not a disabled OK.
  if (cancel) cancel->setDefault(!condition);
  if (ok) ok->update();
  if (cancel) cancel->update();
}

// ---------------------------------------------------------------------------------------

void CEditFilename::keyPressEvent(QKeyEvent* event) {
  // Works out the range [start, end) that Delete would remove: the selection, or the one character
  // right of the cursor. In "abc.txt" with the cursor at 3 the range is 3 to 4 and holds the dot
  // at 3, so the key is dropped; at 4 it is 4 to 5 and the "t" goes.
  if (event->key() == Qt::Key_Delete) {
    int start = cursorPosition(), end = start;
    if (hasSelectedText()) {
      start = selectionStart();
      end = start + static_cast<int>(selectedText().size());
    } else {
      end = start + 1;
    }
    const int dot = text().lastIndexOf('.');
    // Deleting the whole selected text is let through, so the user can still empty the field in
    // one step.
    const bool whole = start == 0 && end >= text().size() && hasSelectedText();
    if (dot >= 0 && start <= dot && dot < end && !whole) return;
  }
  QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------
// Code-list download

void CDataDnLoadDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const auto [source, target] = sourceAndTargetRows(grid, TemplateArea(), QStringLiteral("Target Location:"));
  SetControl(1026, source);
  SetControl(1028, target);
  addLabel(grid, TemplateArea(), QStringLiteral("File Name"), 2, 0);
  m_edit = new CEditFilename(TemplateArea());
  grid->addWidget(m_edit, 2, 1);
  SetControl(1030, m_edit);
  // textEdited fires for user input only, not for setText, so UpdateFileName can rewrite the field
  // without calling itself again.
  connect(m_edit, &QLineEdit::textEdited, this, [this] { OnUpdateFileName(); });
}

void CDataDnLoadDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1030, m_fileName);
  platform::ui::DDX_Text(dx, 1026, m_source);
  platform::ui::DDX_Text(dx, 1028, m_target);
}

bool CDataDnLoadDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("File Download..."));
  const bool r = CDialogEx::OnInitDialog();
  // The proposed name gets the same extension and length treatment as a typed one before OK is
  // judged by it.
  UpdateFileName();
  ApplyOkRule(*this, !m_fileName.isEmpty());
  m_edit->setFocus();
  return r;
}

// Takes the raw text first, because UpdateFileName works on m_fileName and writes its result back
// to both the member and the edit.
void CDataDnLoadDlg::OnUpdateFileName() {
  m_fileName = m_edit->text();
  UpdateFileName();
  ApplyOkRule(*this, !m_fileName.isEmpty());
}

// Rebuilds the name as stem plus the fixed extension (text 387), whatever extension was typed. The
// extension is appended as it is, so that text has to bring its own dot. An empty stem stays empty
// without an extension, which keeps OK disabled.
void CDataDnLoadDlg::UpdateFileName() {
  const QString extension = uiText(387);
  QString name = withoutExtension(m_fileName);
  // Cursor and selection are read before setText, which resets both, and are put back at the end;
  // otherwise each keystroke would throw the cursor behind the extension.
  int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
  int end = m_edit->hasSelectedText() ? start + static_cast<int>(m_edit->selectedText().size()) : start;
  if (!name.isEmpty()) {
    // The stem is held to 8 characters, except while text is selected. Typing a ninth, "ABCDEFGHI"
    // with the cursor at 9, gives "ABCDEFGH", and the cursor is pulled back to 8, just before the
    // extension.
    if (name.size() > 8 && start == end) name = name.left(8);
    if (start > name.size()) start = end = static_cast<int>(name.size());
    name += extension;
  }
  m_fileName = name;
  m_edit->setText(name);
  if (start == end) m_edit->setCursorPosition(start);
  else m_edit->setSelection(start, end - start);
}

// ---------------------------------------------------------------------------------------
// Job download with its format

void CDataFmtDnLoadDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const auto [source, target] = sourceAndTargetRows(grid, TemplateArea(), QStringLiteral("Target Location:"));
  SetControl(1026, source);
  SetControl(1028, target);
  addLabel(grid, TemplateArea(), QStringLiteral("File Name"), 2, 0);
  m_edit = new QLineEdit(TemplateArea());
  grid->addWidget(m_edit, 2, 1);
  SetControl(1030, m_edit);
  SetControl(1033, addLabel(grid, TemplateArea(), QStringLiteral("Format"), 3, 0));
  m_list = new CComboBoxEx(TemplateArea());
  grid->addWidget(m_list, 3, 1);
  SetControl(1032, m_list);
  // A name alone is not enough here: OK also needs a selected format.
  connect(m_edit, &QLineEdit::textEdited, this, [this] {
    m_fileName = m_edit->text();
    ApplyOkRule(*this, !m_fileName.isEmpty() && m_list->GetCurSel() >= 0);
  });
  // UpdateExtension starts from m_fileName, so the member is refreshed from the edit first. The
  // focus then returns to the name for further typing.
  connect(m_list, QOverload<int>::of(&QComboBox::activated), this, [this] {
    m_fileName = m_edit->text();
    UpdateExtension();
    ApplyOkRule(*this, !m_fileName.isEmpty() && m_list->GetCurSel() >= 0);
    m_edit->setFocus();
  });
}

// Control 1033 is the caption beside the format list; the chosen format itself is read in OnOK.
void CDataFmtDnLoadDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1030, m_fileName);
  platform::ui::DDX_Text(dx, 1026, m_source);
  platform::ui::DDX_Text(dx, 1028, m_target);
  platform::ui::DDX_Text(dx, 1033, m_formatLabel);
}

bool CDataFmtDnLoadDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Data Download..."));
  const bool r = CDialogEx::OnInitDialog();
  if (m_formats != nullptr) {
    for (const drivers::FormatEntry& f : *m_formats) {
      // Entries skipped here never enter the list, so a current m_format among them counts as not
      // offered below.
      if (f.fourth == 2 || f.third == 0 || f.name == "Ivra") continue;
      // The item carries the format's number as data, because list positions differ from format
      // numbers once entries are skipped.
      const int index = m_list->AddString(f.number, platform::text::fromGbk(f.name));
      if (f.number == m_format) m_list->setCurrentIndex(index);
    }
  }
  bool selected = false;
  // Asks the list itself whether m_format was added, which also covers a missing m_formats: the
  // list is then empty, the index becomes -1 and OK stays disabled.
  for (int i = 0; i < m_list->count(); ++i) selected = selected || m_list->GetItemData(i) == m_format;
  // A current slot that is not offered preselects the first offered format, so Enter takes
  // a format the instrument can write rather than cancelling.
  if (!selected) m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
  // Selecting an item from code does not emit activated, so the extension of the preselected
  // format has to be applied here.
  UpdateExtension();
  ApplyOkRule(*this, !m_fileName.isEmpty() && m_list->GetCurSel() >= 0);
  m_edit->setReadOnly(m_nameFixed);
  if (m_nameFixed) m_list->setFocus();
  else m_edit->setFocus();
  return r;
}

// The empty text stands for no selection.
QString CDataFmtDnLoadDlg::SelectedFormatText() const {
  return m_list->GetCurSel() >= 0 ? m_list->currentText() : QString();
}

// Picks the extension in order: the one remembered for this format, then text 392 for a name
// containing "Tesk" or 394 for "Ivra", then 389 for data kind 368 and 390 for other kinds. A fixed
// or empty name is left alone.
void CDataFmtDnLoadDlg::UpdateExtension() {
  if (m_fileName.isEmpty() || m_nameFixed) return;
  const QString format = SelectedFormatText();
  QString extension = QString::fromStdString(
      platform::registry::getProfileString(kExtensionSection, platform::text::toGbk(format)));
  if (extension.isEmpty()) {
    if (format.contains(QStringLiteral("Tesk"))) extension = uiText(392);
    else if (format.contains(QStringLiteral("Ivra"))) extension = uiText(394);
    else extension = uiText(m_dataKind == 368 ? 389 : 390);
  }
  QString name = withoutExtension(m_fileName);
  // Remembered extensions are stored without a dot, so one is added when missing: "job1.txt" with
  // "xyz" becomes "job1.xyz".
  if (!name.isEmpty()) name += extension.startsWith('.') ? extension : "." + extension;
  m_fileName = name;
  const int cursor = m_edit->cursorPosition();
  m_edit->setText(name);
  // setText moves the cursor to the end; it goes back to its old place, or to the end of the new
  // name if that is shorter.
  m_edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(name.size())));
}

// Stores what follows the last dot as this format's extension, so "job1.xyz" stores "xyz" for
// UpdateExtension to find next time. Nothing is stored for a fixed name, for the formats named by
// texts 351 and 352, or when there is no extension, as in "job1" or "job1.".
void CDataFmtDnLoadDlg::RememberExtension() {
  const QString format = SelectedFormatText();
  if (m_fileName.isEmpty() || m_nameFixed || format == uiText(351) || format == uiText(352)) return;
  const int dot = m_fileName.lastIndexOf('.');
  const QString extension = dot < 0 ? QString() : m_fileName.mid(dot + 1);
  if (extension.isEmpty()) return;
  platform::registry::writeProfileString(kExtensionSection, platform::text::toGbk(format), extension.toStdString());
}

void CDataFmtDnLoadDlg::OnOK() {
  // The exchange comes first because RememberExtension reads m_fileName; if it fails, the dialog
  // stays open and nothing is stored.
  if (!UpdateData(true)) return;
  m_format = m_list->GetCurSel() >= 0 ? static_cast<int>(m_list->GetItemData(m_list->GetCurSel())) : -1;
  RememberExtension();
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Code list or format slot to replace

void CDataUploadDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const auto [source, target] = sourceAndTargetRows(grid, TemplateArea(), QStringLiteral("Target place:"));
  SetControl(1026, source);
  SetControl(1028, target);
  SetControl(1033, addLabel(grid, TemplateArea(), QStringLiteral("Format"), 2, 0));
  m_list = new CComboBoxEx(TemplateArea());
  grid->addWidget(m_list, 3, 0, 1, 2);
  SetControl(1032, m_list);
  connect(m_list, QOverload<int>::of(&QComboBox::activated), this,
          [this] { ApplyOkRule(*this, m_list->GetCurSel() >= 0); });
}

void CDataUploadDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1026, m_source);
  platform::ui::DDX_Text(dx, 1028, m_target);
  platform::ui::DDX_Text(dx, 1033, m_label);
}

// Lists either the formats or the code lists; m_formats wins when both are set.
bool CDataUploadDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Data Upload..."));
  const bool r = CDialogEx::OnInitDialog();
  int n = 1;
  bool selected = false;
  // The shown number n counts listed entries and is not the slot number, which travels as item
  // data. With formats 0 to 3 the first two are left out, so format 2 is shown as 1 and format 3
  // as 2.
  auto add = [this, &n, &selected](const QString& prefix, const std::string& name, int number) {
    const int index =
        m_list->AddString(number, QStringLiteral("%1 %2: %3").arg(prefix).arg(n++).arg(platform::text::fromGbk(name)));
    if (number == m_number) {
      m_list->setCurrentIndex(index);
      selected = true;
    }
  };
  if (m_formats != nullptr) {
    for (const drivers::FormatEntry& f : *m_formats)
      if (f.number >= 2) add(uiText(340), f.name, f.number);
  } else if (m_codeLists != nullptr) {
    for (const drivers::CodeListEntry& c : *m_codeLists) add(uiText(338), c.name, c.number);
  }
  // Without a match nothing is preselected, so the user must pick the slot to be replaced before
  // OK is enabled.
  if (!selected) m_list->setCurrentIndex(-1);
  ApplyOkRule(*this, m_list->GetCurSel() >= 0);
  return r;
}

void CDataUploadDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Returns the slot number stored with the item, not its position or the number shown in its
  // text.
  m_number = m_list->GetCurSel() >= 0 ? static_cast<int>(m_list->GetItemData(m_list->GetCurSel())) : -1;
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Job and format of a point file

void CDataFmtUploadDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  const auto [source, target] = sourceAndTargetRows(grid, TemplateArea(), QStringLiteral("Target place:"));
  SetControl(1026, source);
  SetControl(1028, target);
  SetControl(1034, addLabel(grid, TemplateArea(), QStringLiteral("Job"), 2, 0));
  SetControl(1033, addLabel(grid, TemplateArea(), QStringLiteral("Format"), 2, 1));
  m_jobList = new QComboBox(TemplateArea());
  m_formatList = new QComboBox(TemplateArea());
  grid->addWidget(m_jobList, 3, 0);
  grid->addWidget(m_formatList, 3, 1);
  SetControl(1035, m_jobList);
  SetControl(1032, m_formatList);
  connect(m_jobList, QOverload<int>::of(&QComboBox::activated), this, [this] { ApplyRule(); });
  connect(m_formatList, QOverload<int>::of(&QComboBox::activated), this, [this] { ApplyRule(); });
}

void CDataFmtUploadDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1026, m_source);
  platform::ui::DDX_Text(dx, 1028, m_target);
  platform::ui::DDX_Text(dx, 1033, m_formatLabel);
  platform::ui::DDX_Text(dx, 1034, m_jobLabel);
}

// OK needs a job and a format: an upload never starts without a format (-1).
void CDataFmtUploadDlg::ApplyRule() {
  ApplyOkRule(*this, m_jobList->currentIndex() >= 0 && m_formatList->currentIndex() >= 0);
}

bool CDataFmtUploadDlg::OnInitDialog() {
  setWindowTitle(QStringLiteral("Data Upload"));
  const bool r = CDialogEx::OnInitDialog();
  // The special values 100 and 101 become a name filter; other values leave it empty and are
  // compared with the format numbers.
  const QString filter = m_format == 100 ? QStringLiteral("Tesk") : m_format == 101 ? QStringLiteral("Ivra") : QString();
  m_formatList->setCurrentIndex(-1);
  if (m_formats != nullptr) {
    for (const drivers::FormatEntry& f : *m_formats) {
      if (f.name == "Ivra") continue;
      const QString name = platform::text::fromGbk(f.name);
      // Without a filter, only entries whose fourth value is 2 or 3 are offered, and the one
      // matching m_format is selected.
      if (filter.isEmpty()) {
        if (f.fourth != 2 && f.fourth != 3) continue;
        m_formatList->addItem(name, f.number);
        if (f.number == m_format) m_formatList->setCurrentIndex(m_formatList->count() - 1);
      } else if (name.contains(filter)) {
        m_formatList->addItem(name, f.number);
        m_formatList->setCurrentIndex(0);
        m_formatList->setEnabled(false);
        break;
      }
    }
  }
  // QComboBox selects the first item added to an empty box by itself; this clears that selection
  // unless it really is the requested format. A filtered entry is exempt, as its number need not
  // be 100 or 101.
  if (m_formatList->currentData().toInt() != m_format && filter.isEmpty()) m_formatList->setCurrentIndex(-1);
  int counter = 1;
  m_jobList->setCurrentIndex(-1);
  if (m_jobs != nullptr) {
    for (const drivers::JobEntry& j : *m_jobs) {
      m_jobList->addItem(QStringLiteral("%1 %2: %3").arg(uiText(342)).arg(counter++).arg(platform::text::fromGbk(j.name)),
                         j.number);
      if (j.number == m_job) m_jobList->setCurrentIndex(m_jobList->count() - 1);
    }
  }
  // Clears the automatic first selection in the same way, so an unknown m_job leaves the choice to
  // the user.
  if (m_jobList->currentData().toInt() != m_job) m_jobList->setCurrentIndex(-1);
  ApplyRule();
  return r;
}

void CDataFmtUploadDlg::OnOK() {
  // Checks the selections again rather than rely on the button state; without both, the dialog
  // stays open. m_format now receives the real format number, even if it came in as 100 or 101.
  if (m_jobList->currentIndex() < 0 || m_formatList->currentIndex() < 0) return;
  if (!UpdateData(true)) return;
  m_job = m_jobList->currentData().toInt();
  m_format = m_formatList->currentData().toInt();
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// New name

void CEnterName::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  SetControl(1018, addLabel(grid, TemplateArea(), QString(), 0, 0));
  m_edit = new QLineEdit(TemplateArea());
  grid->addWidget(m_edit, 1, 0);
  SetControl(1025, m_edit);
  // textChanged also fires for setText, so code that rewrites this edit blocks its signals to keep
  // CheckName from being entered again.
  connect(m_edit, &QLineEdit::textChanged, this, [this] { CheckName(); });
}

void CEnterName::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1018, m_prompt);
  platform::ui::DDX_Text(dx, 1025, m_name);
}

bool CEnterName::OnInitDialog() {
  setWindowTitle(QStringLiteral("New Name"));
  const bool r = CDialogEx::OnInitDialog();
  // A caption given by the caller replaces the default title.
  if (!m_caption.isEmpty()) setWindowTitle(m_caption);
  {
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(m_name);
  }
  CheckName();
  return r;
}

// Corrects the edit's text, keeps m_name in step with it and decides m_ok, which OnEnableOk also
// reports.
void CEnterName::CheckName() {
  QString text = m_edit->text();
  // Slashes and backslashes are taken out as they arrive: "AB/" with the cursor at 3 becomes "AB"
  // with the cursor at 2.
  if (text.contains('\\') || text.contains('/')) {
    const int start = m_edit->cursorPosition();
    text.remove('\\');
    text.remove('/');
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(text);
    m_edit->setCursorPosition(std::max(0, start - 1));
  }
  if (text.size() <= kLongestName) {
    m_name = text;
    // One character that is not a digit is enough: "123" is refused, "12A" and "12-" are accepted.
    bool letter = false;
    for (QChar c : m_name) letter = letter || !c.isDigit();
    m_ok = !m_name.isEmpty() && letter;
  } else {
    // A text over kLongestName is not cut but undone: the edit goes back to m_name, so a
    // seventeenth character typed in the middle does not push out the last one.
    const int cursor = std::min<int>(m_edit->cursorPosition() - 1, static_cast<int>(m_name.size()));
    const QSignalBlocker quiet(m_edit);
    m_edit->setText(m_name);
    m_edit->setCursorPosition(std::max(0, cursor));
  }
  // Runs last so that a name already in use overrides the result above; case is ignored, so "job1"
  // clashes with "JOB1".
  if (m_existing != nullptr)
    for (const QString& existing : *m_existing)
      if (existing.compare(m_name, Qt::CaseInsensitive) == 0) m_ok = false;
  if (QWidget* ok = GetDlgItem(IDOK)) ok->setEnabled(m_ok);
}

// ---------------------------------------------------------------------------------------
// File information, location warning, overwrite question

void CFileInfoDlg::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  // The rows appear in this order; each id belongs to the value label in column 1.
  const struct {
    const char* label;
    int id;
  } rows[] = {{"Filename:", 1022}, {"Path:", 1031}, {"File type:", 1024},
              {"File format:", 1032}, {"File size:", 1027}, {"File date:", 1029}};
  int row = 0;
  for (const auto& r : rows) {
    addLabel(grid, TemplateArea(), QString::fromLatin1(r.label), row, 0);
    SetControl(r.id, addLabel(grid, TemplateArea(), QString(), row++, 1));
  }
  if (QWidget* cancel = GetDlgItem(IDCANCEL)) cancel->hide();
}

void CFileInfoDlg::DoDataExchange(platform::ui::DataExchange& dx) {
  // Shortens only on the way to the controls, with 45 as the limit passed. The member itself is
  // replaced, so m_path no longer holds the full path afterwards.
  if (!dx.m_bSaveAndValidate)
    m_path = QString::fromStdString(fileutil::ShortenPath(m_path.toStdString(), 45));
  platform::ui::DDX_Text(dx, 1029, m_date);
  platform::ui::DDX_Text(dx, 1022, m_name);
  platform::ui::DDX_Text(dx, 1027, m_size);
  platform::ui::DDX_Text(dx, 1032, m_format);
  platform::ui::DDX_Text(dx, 1031, m_path);
  platform::ui::DDX_Text(dx, 1024, m_type);
}

void COverwriteAppend::BuildTemplate() {
  auto* grid = new QGridLayout(TemplateArea());
  SetControl(1017, addLabel(grid, TemplateArea(), QString(), 0, 0));
  QLabel* question = addLabel(grid, TemplateArea(), QString(), 1, 0);
  question->setWordWrap(true);
  SetControl(1018, question);
  auto* overwrite = new QPushButton(QStringLiteral("Overwrite"), TemplateArea());
  auto* append = new QPushButton(QStringLiteral("Append"), TemplateArea());
  grid->addWidget(overwrite, 2, 0);
  grid->addWidget(append, 2, 1);
  SetControl(IDC_OVERWRITE, overwrite);
  SetControl(IDC_APPEND, append);
  // Enter answers Cancel: the file the question is about stays as it is.
  overwrite->setAutoDefault(false);
  append->setAutoDefault(false);
  // The dialog ends with the button's own id, not IDOK, so the caller has to compare the result
  // with IDC_OVERWRITE.
  connect(overwrite, &QPushButton::clicked, this, [this] { EndDialog(IDC_OVERWRITE); });
  connect(append, &QPushButton::clicked, this, [this] { EndDialog(IDC_APPEND); });
  if (QWidget* ok = GetDlgItem(IDOK)) ok->hide();
}

bool COverwriteAppend::OnInitDialog() {
  setWindowTitle(QStringLiteral("Warning"));
  const bool r = CDialogEx::OnInitDialog();
  // The dialog offers only Overwrite and Cancel.
  GetDlgItem(IDC_APPEND)->hide();
  // Default and focus both go to Cancel, so neither Enter nor the space bar overwrites by
  // accident.
  if (auto* cancel = qobject_cast<QPushButton*>(GetDlgItem(platform::ui::IDCANCEL))) {
    cancel->setDefault(true);
    cancel->setFocus();
  }
  return r;
}

void COverwriteAppend::DoDataExchange(platform::ui::DataExchange& dx) {
  platform::ui::DDX_Text(dx, 1018, m_question);
  platform::ui::DDX_Text(dx, 1017, m_secondLine);
}
