/*
 * Runs the window in which a pooled string is chosen or a name for pooling is entered.
 * BuildTemplate creates and wires the controls, and OnInitDialog refreshes the pool and fills
 * them. From then on m_key and the template in m_pRecord are what FillList searches the pool with,
 * so a handler changes these first and refreshes the list, the sizes and the buttons afterwards.
 * OnAction checks the name and ends the dialog, leaving the result in m_pRecord. Names are GBK in
 * the record and the pool but Unicode in the controls, hence the conversions at each crossing.
 */
#include "format/editor/StringPoolDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "format/editor/DraloApp.h"
#include "format/editor/DraloTexts.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FTFormat.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/Utility.h"
#include "maker/uxk002/ComboBoxEx.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PlatformReasons.h"

namespace {

namespace prompt = platform::prompt;
using dralo::uiText;

constexpr unsigned kLoadText = 1, kSaveText = 2, kOverwrite = 3, kDeleteFailed = 4, kInvalidName = 6;
constexpr unsigned kTipDelete = 7, kTipLoad = 8, kTipSave = 9, kTipInfo = 10, kTipClose = 11, kTipList = 12;
constexpr unsigned kTipName = 13, kTipBlockType = 14, kTipTemplate = 15, kReallyRemove = 16;
constexpr unsigned kOutputStrings = 17, kInputStrings = 18, kTypeMismatch = 19;
constexpr unsigned kGeneralHeader = 526;
// Loaded through CUtility::LoadResString, whereas the ids above are looked up with uiText.
constexpr unsigned kNoTemplate = 1112;
// A message number for CErrorMessage, not a text id.
constexpr unsigned short kPoolNotRead = 1251;

// A notice (question nullptr) or a question, with the text of id as the dialog shows it.
prompt::Answer Ask(const prompt::Question* question, unsigned id, const QString& text, prompt::Icon icon) {
  prompt::Message message;
  message.text = text.toStdString();
  message.stringId = id;
  message.question = question;
  message.icon = icon;
  return prompt::show(message);
}

// Yes removes the pool's entry or replaces it: Enter keeps it.
TERRAK_QUESTION(kRemoveEntry, "Dralo", "kReallyRemove", YesNo, No, System);
TERRAK_QUESTION(kReplaceEntry, "Dralo", "kOverwrite", YesNo, No, System);
// Yes loads a string of another block type, which the question says may lose data: Enter
// keeps the edited string and the window open.
TERRAK_QUESTION(kLoadOtherType, "Dralo", "kTypeMismatch", YesNo, No, System);

// Positions in the array of descriptive texts that a pooled string carries. OnInfo writes back
// three of them and leaves kName and kTemplate as they were.
enum Description { kName = 0, kDescription = 1, kAuthor = 2, kDate = 3, kTemplate = 4 };

}  // namespace

// The key is a copy, so picking another block type changes m_key without touching the caller's
// string, while m_nInitialBlockType keeps the original for the comparison in OnAction. The record
// starts with a template but an empty name. The pool may be null, and the methods that use it
// check for that.
CStringPoolDlg::CStringPoolDlg(format::CFormatStringPool* pool, const std::string& templateName,
                               const FrtFormatString& string, int mode, QWidget* parent)
    : CDialogEx(IDD, parent),
      m_pPool(pool),
      m_pRecord(std::make_unique<CFormatStringInfo>()),
      m_key(string.Key()),
      m_nMode(mode),
      m_nInitialBlockType(string.Key().blockType) {
  m_pRecord->m_strTemplate = templateName;
}

CStringPoolDlg::~CStringPoolDlg() = default;

void CStringPoolDlg::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* selection = new QGroupBox(QString::fromUtf8("选择条件"), TemplateArea());
  auto* selectionLayout = new QGridLayout(selection);
  m_pTemplates = new CComboBoxEx(selection);
  m_pBlockTypes = new CComboBoxEx(selection);
  m_pBlockTypes->SetSortStyle(true);
  selectionLayout->addWidget(new QLabel(QString::fromUtf8("模板："), selection), 0, 0);
  selectionLayout->addWidget(m_pTemplates, 0, 1);
  selectionLayout->addWidget(new QLabel(QString::fromUtf8("数据块类型："), selection), 1, 0);
  selectionLayout->addWidget(m_pBlockTypes, 1, 1);
  layout->addWidget(selection, 0, 0, 1, 2);

  auto* content = new QGroupBox(QString::fromUtf8("格式串池内容"), TemplateArea());
  auto* contentLayout = new QGridLayout(content);
  m_pName = new QLineEdit(content);
  m_pList = new QListWidget(content);
  // The box sorts by itself, so row 0 is the first name in sort order and not the first one the
  // pool returned.
  m_pList->setSortingEnabled(true);
  auto* poolLabel = new QLabel(QString::fromUtf8("池中的字串："), content);
  auto* poolCount = new QLabel(content);
  // The pair stays hidden until ShowPoolCount has a figure to put in it.
  poolLabel->hide();
  poolCount->hide();
  auto* length = new QLabel(content);
  auto* variables = new QLabel(content);
  contentLayout->addWidget(new QLabel(QString::fromUtf8("字串名："), content), 0, 0);
  contentLayout->addWidget(m_pName, 0, 1, 1, 3);
  contentLayout->addWidget(m_pList, 1, 0, 1, 4);
  contentLayout->addWidget(poolLabel, 2, 0);
  contentLayout->addWidget(poolCount, 2, 1);
  contentLayout->addWidget(new QLabel(QString::fromUtf8("字串长："), content), 3, 0);
  contentLayout->addWidget(length, 3, 1);
  contentLayout->addWidget(new QLabel(QString::fromUtf8("无变量的："), content), 3, 2);
  contentLayout->addWidget(variables, 3, 3);
  layout->addWidget(content, 1, 0);

  auto* buttons = new QVBoxLayout;
  m_pDelete = new QPushButton(QString::fromUtf8("删除"), TemplateArea());
  m_pInfo = new QPushButton(QString::fromUtf8("信息"), TemplateArea());
  m_pAction = new QPushButton(TemplateArea());
  m_pClose = new QPushButton(QString::fromUtf8("(&C)关闭"), TemplateArea());
  for (QPushButton* button : {m_pDelete, m_pInfo, m_pAction, m_pClose}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons, 1, 1);
  // These three start disabled; UpdateControls and the selection handlers enable them once there
  // is an entry or a name to act on.
  m_pDelete->setEnabled(false);
  m_pInfo->setEnabled(false);
  m_pAction->setEnabled(false);

  // Registration under the ids is what lets SetDlgItemText and GetDlgItem reach the count, length
  // and variables labels, for which no member is kept.
  SetControl(IDC_ACTION, m_pAction);
  SetControl(IDC_TEMPLATES, m_pTemplates);
  SetControl(IDC_BLOCK_TYPES, m_pBlockTypes);
  SetControl(IDC_STRINGS, m_pList);
  SetControl(IDC_INFO, m_pInfo);
  SetControl(IDC_DELETE, m_pDelete);
  SetControl(IDC_NAME, m_pName);
  SetControl(IDC_POOL_COUNT, poolCount);
  SetControl(IDC_POOL_LABEL, poolLabel);
  SetControl(IDC_LENGTH, length);
  SetControl(IDC_VARIABLES, variables);
  SetControl(IDC_CLOSE, m_pClose);
  OkButton()->hide();
  CancelButton()->hide();

  // activated and textEdited are emitted for the user's actions alone, so setCurrentIndex and
  // setText elsewhere in this class do not run these handlers. itemSelectionChanged also follows
  // selections made by code, which is why SelectFirstEntry blocks the list's signals.
  connect(m_pTemplates, &QComboBox::activated, this, [this] { OnSelChangeTemplate(); });
  connect(m_pBlockTypes, &QComboBox::activated, this, [this] { OnSelChangeBlockType(); });
  connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeList(); });
  // In save mode a double click must not store anything, since the list is then no source for the
  // name.
  connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] {
    if (m_nMode == kLoad) OnAction();
  });
  connect(m_pName, &QLineEdit::textEdited, this, [this] { OnChangeName(); });
  connect(m_pInfo, &QPushButton::clicked, this, [this] { OnInfo(); });
  connect(m_pDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_pAction, &QPushButton::clicked, this, [this] { OnAction(); });
  connect(m_pClose, &QPushButton::clicked, this, [this] { reject(); });
}

// Returns GBK text for one block type as the template names it. Without a manager or a matching
// template the result is the kNoTemplate text; a template that has no name for the type gives the
// general header. The same block type can thus read differently under two templates, so callers
// must pass the template that goes with the type.
std::string CStringPoolDlg::BlockTypeName(int blockType, const std::string& templateName) const {
  format::CFormatTemplateManager* manager = CDraloApp::Get().m_pTemplateManager;
  format::CFormatTemplate* formatTemplate = manager ? manager->FindTemplate(templateName) : nullptr;
  if (!formatTemplate) return CUtility::LoadResString(kNoTemplate);
  // Output and input formats are looked up separately, according to the kind of the string being
  // edited.
  const std::string name = formatTemplate->FindFormatName(
      blockType, m_key.kind == kFrtOutputString ? format::kOutputKind : format::kInputKind);
  return name.empty() ? platform::text::toGbk(uiText(kGeneralHeader)) : name;
}

bool CStringPoolDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // Another editor may have written the pool since this one last looked. One that holds the
  // pool's lock is not waited for: the window opens at once with the pool as last read, and
  // says that the pool could not be read.
  if (m_pPool && m_pPool->Refresh() == format::CFormatStringPool::RefreshResult::Unreadable)
    CErrorMessage::Show(kPoolNotRead, false,
                        "\n" + platform::text::utf8ToGbk(platform::ui::shownReason(m_pPool->GetLastError())));
  // Must come before FillList: when the wanted template or block type is not in the boxes,
  // FillBoxes changes the record or the key, and FillList searches with both.
  FillBoxes();
  FillList();
  m_pAction->setText(uiText(m_nMode == kLoad ? kLoadText : kSaveText));
  // Load mode starts with an entry chosen; save mode selects none, because the name has to come
  // from the user.
  if (m_nMode == kLoad && m_pList->count() > 0) SelectFirstEntry();
  ShowPoolCount();
  ShowSizes();
  UpdateControls();
  setWindowTitle(QString::fromUtf8("格式串池 - ") + QLatin1Char(' ') +
                 uiText(m_key.kind == kFrtOutputString ? kOutputStrings : kInputStrings));
  // Shows the name that SelectFirstEntry stored, or an empty field if nothing was selected.
  m_pName->setText(platform::text::fromGbk(m_pRecord->m_strName));
  const struct {
    QWidget* control;
    unsigned tip;
  } tips[] = {{m_pClose, kTipClose},     {m_pAction, m_nMode == kSave ? kTipSave : kTipLoad},
              {m_pTemplates, kTipTemplate}, {m_pBlockTypes, kTipBlockType},
              {m_pList, kTipList},       {m_pInfo, kTipInfo},
              {m_pDelete, kTipDelete},   {m_pName, kTipName}};
  for (const auto& tip : tips) tip.control->setToolTip(uiText(tip.tip));
  return false;
}

// Save mode offers exactly the edited string's template and block type, fixed in disabled boxes.
// Load mode collects the distinct templates and type names found in the pool. The last part then
// selects the entries matching the record and the key, or falls back to the first ones.
void CStringPoolDlg::FillBoxes() {
  if (!m_pPool || m_pPool->GetCount() == 0) {
    m_pTemplates->setEnabled(false);
    m_pBlockTypes->setEnabled(false);
  }
  if (m_nMode == kSave) {
    m_pTemplates->AddString(0, platform::text::fromGbk(m_pRecord->m_strTemplate));
    m_pTemplates->setCurrentIndex(0);
    m_pTemplates->setEnabled(false);
    // The position is kept so that OnDelete can spare this entry, which stands for the edited
    // string and not for a pooled one.
    m_nAddedEntry = m_pBlockTypes->AddString(
        m_key.blockType, platform::text::fromGbk(BlockTypeName(m_key.blockType, m_pRecord->m_strTemplate)));
    m_pBlockTypes->setCurrentIndex(m_nAddedEntry);
    m_pBlockTypes->setEnabled(false);
  } else if (m_pPool) {
    // GetNext walks the pool by its own cursor; the count bounds the walk and a null string ends
    // it early.
    for (int i = 0; i < m_pPool->GetCount(); ++i) {
      FrtFormatString* string = m_pPool->GetNext();
      if (!string) break;
      const std::string& templateName = string->GetDescriptions()[kTemplate];
      const QString shownTemplate = platform::text::fromGbk(templateName);
      if (m_pTemplates->findText(shownTemplate, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_pTemplates->AddString(0, shownTemplate);
      // Entries are compared by shown name, which depends on the template, so one block type can
      // occur twice under different names. Its number travels along as item data.
      const QString type = platform::text::fromGbk(BlockTypeName(string->Key().blockType, templateName));
      if (m_pBlockTypes->findText(type, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_pBlockTypes->AddString(string->Key().blockType, type);
    }
  }
  if (m_pTemplates->count() > 0) {
    const int at = m_pTemplates->findText(platform::text::fromGbk(m_pRecord->m_strTemplate),
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pTemplates->setCurrentIndex(at >= 0 ? at : 0);
    // The record follows the fallback, so that the list is searched with the template the box
    // shows. This has to happen before the block type is looked up below, because BlockTypeName
    // takes the template from the record.
    if (at < 0) m_pRecord->m_strTemplate = platform::text::toGbk(m_pTemplates->currentText());
  }
  if (m_pBlockTypes->count() > 0) {
    const int at = m_pBlockTypes->findText(
        platform::text::fromGbk(BlockTypeName(m_key.blockType, m_pRecord->m_strTemplate)),
        Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pBlockTypes->setCurrentIndex(at >= 0 ? at : 0);
    // Likewise the key takes the number of the entry now selected. For example, if the edited
    // string's type has no pooled string, the first type in the box replaces it and
    // m_nInitialBlockType still holds the old one.
    if (at < 0) m_key.blockType = static_cast<std::uint8_t>(m_pBlockTypes->GetItemData(0));
  }
}

// Rebuilds the list from the strings that match the key and the record's template. Find starts the
// search and FindNext continues it, so the two must not be separated by another search. The list
// is cleared first and therefore stays empty without a pool or a match.
void CStringPoolDlg::FillList() {
  m_pList->clear();
  if (!m_pPool) return;
  FrtFormatString* string = nullptr;
  if (m_pPool->Find(m_key, m_pRecord->m_strTemplate, string) != kFrtOk) return;
  for (; string; string = m_pPool->FindNext())
    m_pList->addItem(platform::text::fromGbk(string->GetDescriptions()[kName]));
}

// Needs a non-empty list, since item(0) is used unchecked; callers test the count first.
void CStringPoolDlg::SelectFirstEntry() {
  // Keeps OnSelChangeList from running, so the name is copied to the record and the field here,
  // and callers refresh the sizes and buttons themselves.
  const QSignalBlocker quiet(m_pList);
  m_pList->setCurrentRow(0);
  m_pRecord->m_strName = platform::text::toGbk(m_pList->item(0)->text());
  m_pName->setText(m_pList->item(0)->text());
}

// An empty result means that nothing is selected; callers treat it as a reason to do nothing.
QString CStringPoolDlg::SelectedName() const {
  const QList<QListWidgetItem*> selected = m_pList->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void CStringPoolDlg::ShowPoolCount() {
  // The count covers the string's kind and is independent of the chosen block type: -1 stands
  // where OnDelete passes a type.
  SetDlgItemText(IDC_POOL_COUNT, QString::number(m_pPool ? m_pPool->CountOfType(m_key.kind, -1) : 0));
  GetDlgItem(IDC_POOL_COUNT)->show();
  GetDlgItem(IDC_POOL_LABEL)->show();
}

void CStringPoolDlg::ShowSizes() {
  const QString name = SelectedName();
  FrtFormatString* string = nullptr;
  // Without a selected, readable entry the previous figures stay; UpdateControls blanks them when
  // the list is empty.
  if (name.isEmpty() || !m_pPool || m_pPool->Get(platform::text::toGbk(name), string) != kFrtOk || !string) return;
  SetDlgItemText(IDC_VARIABLES, QString::number(string->VariableCount()));
  SetDlgItemText(IDC_LENGTH, QString::number(string->Text().size()));
}

// Sets the buttons in two steps: first by whether the list has entries, then by mode. The second
// step reads the record's name, so handlers must store the name before calling this.
void CStringPoolDlg::UpdateControls() {
  if (m_pList->count() == 0) {
    SetDlgItemText(IDC_LENGTH, QString());
    SetDlgItemText(IDC_VARIABLES, QString());
    m_pDelete->setEnabled(false);
    m_pInfo->setEnabled(false);
    if (m_nMode == kLoad) {
      // With nothing to load, a name left from an earlier selection would otherwise still be
      // returned by GetSelectedName.
      m_pRecord->m_strName.clear();
      m_pAction->setEnabled(false);
    }
  } else if (m_nMode == kSave) {
    m_pName->setEnabled(true);
    // The focus returns to the name field, also after a click in the list.
    m_pName->setFocus();
  } else {
    m_pAction->setEnabled(true);
    m_pDelete->setEnabled(true);
    m_pInfo->setEnabled(true);
    // With the focus and the default on this button, Enter loads the selected entry.
    m_pAction->setFocus();
    m_pAction->setDefault(true);
  }
  if (m_nMode == kLoad) {
    m_pTemplates->setEnabled(m_pTemplates->count() > 0);
    m_pBlockTypes->setEnabled(m_pBlockTypes->count() > 0);
    m_pName->setEnabled(false);
  } else if (m_pRecord->m_strName.empty()) {
    // Until a name exists, Close is the default button; the first character typed moves the
    // default to the action button through OnChangeName.
    m_pClose->setDefault(true);
    m_pAction->setDefault(false);
  } else {
    m_pAction->setEnabled(true);
    m_pClose->setDefault(false);
    m_pAction->setDefault(true);
  }
}

// Stores the template and then leaves the rest to OnSelChangeBlockType, which searches again with
// the current type and refreshes the sizes and buttons.
void CStringPoolDlg::OnSelChangeTemplate() {
  m_pRecord->m_strTemplate = platform::text::toGbk(m_pTemplates->currentText());
  FillList();
  if (m_nMode == kLoad && m_pList->count() > 0) SelectFirstEntry();
  OnSelChangeBlockType();
}

void CStringPoolDlg::OnSelChangeBlockType() {
  // The key must change before FillList, which searches with it. An index of -1 means an empty
  // box, and the old type is kept.
  if (m_pBlockTypes->currentIndex() >= 0)
    m_key.blockType = static_cast<std::uint8_t>(m_pBlockTypes->GetItemData(m_pBlockTypes->currentIndex()));
  FillList();
  if (m_nMode == kLoad && m_pList->count() > 0) {
    SelectFirstEntry();
  } else {
    m_pDelete->setEnabled(false);
    m_pInfo->setEnabled(false);
  }
  ShowSizes();
  UpdateControls();
}

void CStringPoolDlg::OnSelChangeList() {
  if (m_nMode == kSave) {
    // In save mode a selected entry is merely the target for Info and Delete; the typed name is
    // not replaced by it.
    m_pInfo->setEnabled(true);
    m_pDelete->setEnabled(true);
  } else if (!SelectedName().isEmpty()) {
    // In load mode the selection is the answer, so the record and the field take its name. An
    // empty selection leaves both alone.
    m_pRecord->m_strName = platform::text::toGbk(SelectedName());
    m_pName->setText(SelectedName());
  }
  ShowSizes();
  UpdateControls();
  if (m_nMode == kSave && !SelectedName().isEmpty()) {
    m_pInfo->setEnabled(true);
    m_pDelete->setEnabled(true);
  }
}

void CStringPoolDlg::OnChangeName() {
  // UpdateControls decides by the record and not by the field, so the record is updated first.
  m_pRecord->m_strName = platform::text::toGbk(m_pName->text());
  if (m_nMode == kLoad && m_pList->count() > 0 && !m_pName->text().isEmpty()) {
    int row = 0;
    for (int i = 0; i < m_pList->count(); ++i)
      if (m_pList->item(i)->text().startsWith(m_pName->text())) {
        row = i;
        break;
      }
    const QSignalBlocker quiet(m_pList);
    m_pList->setCurrentRow(row);
  }
  ShowSizes();
  UpdateControls();
}

// Edits a copy of the entry's texts in the information dialog and writes back the author, the
// description and the date if it is confirmed. Cancelling leaves the pooled string unchanged.
void CStringPoolDlg::OnInfo() {
  const QString name = SelectedName();
  FrtFormatString* string = nullptr;
  if (name.isEmpty() || !m_pPool || m_pPool->Get(platform::text::toGbk(name), string) != kFrtOk || !string) return;
  const FrtFormatString::Descriptions& texts = string->GetDescriptions();
  CFormatStringInfo info;
  info.m_strName = texts[kName];
  info.m_strDescription = texts[kDescription];
  info.m_strAuthor = texts[kAuthor];
  info.m_strCreationDate = texts[kDate];
  info.m_strTemplate = texts[kTemplate];
  info.m_strBlockType = platform::text::toGbk(m_pBlockTypes->currentText());
  info.m_strLength = std::to_string(string->Text().size());
  CFormatStringInfoDlg dialog(&info, this);
  if (dialog.DoModal() != platform::ui::IDOK) return;
  // Starts from the present texts so that the name and template survive SetDescriptions, which
  // takes the whole set.
  FrtFormatString::Descriptions changed = texts;
  changed[kAuthor] = info.m_strAuthor;
  changed[kDescription] = info.m_strDescription;
  changed[kDate] = info.m_strCreationDate;
  string->SetDescriptions(changed);
  // The string was changed in place through the pointer from Get, so the pool has to be told which
  // entry was modified.
  m_pPool->SetModified(texts[kName]);
}

void CStringPoolDlg::OnDelete() {
  const QString name = SelectedName();
  if (name.isEmpty() || !m_pPool) return;
  if (Ask(&kRemoveEntry, kReallyRemove, uiText(kReallyRemove) + name + QStringLiteral(" ?"), prompt::Icon::Question) !=
      prompt::Answer::Yes)
    return;
  // The pool goes first: if it refuses, the list still shows the entry that is still there.
  if (m_pPool->Remove(platform::text::toGbk(name)) != kFrtOk) {
    Ask(nullptr, kDeleteFailed, uiText(kDeleteFailed), prompt::Icon::Error);
    return;
  }
  // takeItem hands the item over to the caller, which must delete it.
  delete m_pList->takeItem(m_pList->row(m_pList->selectedItems().front()));
  // Removing an item can make the list select a neighbour by itself. Load mode therefore selects
  // the first entry explicitly, and save mode switches Info and Delete off until the user picks an
  // entry.
  if (m_nMode == kLoad && m_pList->count() > 0) SelectFirstEntry();
  if (m_nMode == kSave) {
    m_pInfo->setEnabled(false);
    m_pDelete->setEnabled(false);
  }
  ShowPoolCount();
  ShowSizes();
  UpdateControls();
  const int type = m_pBlockTypes->currentIndex();
  // The block type stays in the box as long as the pool holds another string of this kind and
  // type.
  if (type < 0 || m_pPool->CountOfType(m_key.kind, m_key.blockType) > 0) return;
  // In save mode the entry added by FillBoxes stays even when no pooled string has its type,
  // because it names the type of the string being saved.
  if (m_nMode == kLoad || type != m_nAddedEntry) {
    m_pBlockTypes->removeItem(type);
    if (m_pBlockTypes->count() == 0) {
      m_pBlockTypes->setEnabled(false);
    } else {
      if (m_nMode == kLoad) m_pBlockTypes->setEnabled(true);
      m_pBlockTypes->setCurrentIndex(0);
    }
  }
}

void CStringPoolDlg::OnAction() {
  if (m_nMode == kLoad) {
    const QString name = platform::text::fromGbk(m_pRecord->m_strName);
    // The name has to match a listed entry exactly, including case; an empty record or a name that
    // is no longer listed is refused and the window stays open.
    if (m_pList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
      Ask(nullptr, kInvalidName, uiText(kInvalidName), prompt::Icon::Error);
      return;
    }
    // Asks when the chosen type differs from the one the edited string had on opening.
    if (m_key.blockType != m_nInitialBlockType &&
        Ask(&kLoadOtherType, kTypeMismatch, uiText(kTypeMismatch), prompt::Icon::None) != prompt::Answer::Yes)
      return;
    EndDialog(platform::ui::IDOK);
    return;
  }
  const std::optional<std::string> name = platform::text::toGbkStrict(m_pName->text());
  // A name is a 127-byte field of the pool file and a single line of the list: refuse
  // what either could not hold rather than store a name the pool would cut.
  if (!name || name->empty() || name->size() > kMaxName || name->find_first_of("\r\n") != std::string::npos) {
    Ask(nullptr, kInvalidName, uiText(kInvalidName), prompt::Icon::Error);
    return;
  }
  // The strictly converted name replaces the one OnChangeName stored while the user was typing.
  m_pRecord->m_strName = *name;
  FrtFormatString* existing = nullptr;
  // Get is given the name alone, so a string outside the listed template or block type can raise
  // the question too. Any answer but Yes returns to the window with the typed name intact.
  if (m_pPool && m_pPool->Get(*name, existing) == kFrtOk &&
      Ask(&kReplaceEntry, kOverwrite, uiText(kOverwrite), prompt::Icon::None) != prompt::Answer::Yes)
    return;
  EndDialog(platform::ui::IDOK);
}
