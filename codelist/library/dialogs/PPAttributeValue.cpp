/*
 * Lets the user edit the values an attribute may take, either as a list of choices or as two
 * bounds, depending on the value region held by the sheet. On activation the page switches to one
 * of two child dialogs, sets it up for the current value type and loads the sheet's value list
 * into it. On deactivation it reads that child back, stores the list in the sheet and checks the
 * default value against it. The children reach the sheet through the page, so SetPage has to come
 * before ConfigureForType, which otherwise returns without doing anything.
 */
#include "codelist/library/dialogs/PPAttributeValue.h"

#include "codelist/library/dialogs/AttributeTexts.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/ListBoxEditorEx.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "platform/prompt/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned IDS_INVALID_RANGE = 61455;
constexpr unsigned IDS_INVALID_RANGE_CAPTION = 61480;
constexpr unsigned kChoiceListStyle = 0x3E;
// Upper limit for the number of choices, handed to the list-box editor in ConfigureForType.
constexpr int kMaxValues = 256;

}  // namespace

// --- choice list -----------------------------------------------------------------------------

CDlgValueChoicelist::CDlgValueChoicelist() : CDialogEx(IDD, nullptr), m_pListBoxEditor(new SECListBoxEditorEx) {}

// Defined here, where SECListBoxEditorEx is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete the editor.
CDlgValueChoicelist::~CDlgValueChoicelist() = default;

void CDlgValueChoicelist::BuildTemplate() {
  auto* layout = new QVBoxLayout(TemplateArea());
  auto* list = new QListWidget(TemplateArea());
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(list);
  SetControl(IDC_LIST, list);
}

bool CDlgValueChoicelist::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  {
    kdr::LibraryResources scope;
    const QString emptyMask;
    m_pListBoxEditor->AttachToListBox(this, IDC_LIST, &emptyMask, 1, kChoiceListStyle);
  }
  if (QListWidget* list = m_pListBoxEditor->GetListBox()) list->clear();
  return true;
}

// Chooses what the editor accepts: a mask built from the configured width for character values, a
// number kind for the two numeric types. m_bRealValues is set along with it and later decides
// whether GetValues normalizes the entries. A type that matches none of the three texts keeps the
// previous mask and flag.
void CDlgValueChoicelist::ConfigureForType(const std::string& valueType) {
  if (!m_pPPValue || !m_pPPValue->AttributeSheet()) return;
  const CCLObjectManager& manager = m_pPPValue->AttributeSheet()->GetCLObjectManager();
  const kdr::AttributeTexts texts(manager);
  m_pListBoxEditor->SetMaxItemCount(kMaxValues);
  if (valueType == texts.character) {
    m_pListBoxEditor->SetEditMask(QString::fromStdString(manager.GetDefVals().m_AttrDefValueLength.GetWidthText()));
    m_bRealValues = 0;
  } else if (valueType == texts.real) {
    m_pListBoxEditor->SetEditMaskKind(CPicEdit::kReal);
    m_bRealValues = 1;
  } else if (valueType == texts.integer) {
    m_pListBoxEditor->SetEditMaskKind(CPicEdit::kWholeNumber);
    m_bRealValues = 0;
  }
}

// Shows the stored values as they are, without trimming or a duplicate test. Editor and list are
// disabled together when the manager's m_AttrValueRegionOn is zero; without a page or sheet they
// are enabled.
void CDlgValueChoicelist::SetValues(const StringArray& values) {
  QListWidget* list = m_pListBoxEditor->GetListBox();
  if (!list) return;
  list->clear();
  for (const auto& value : values) list->addItem(kdr::widgetText(value));
  bool on = true;
  if (m_pPPValue && m_pPPValue->AttributeSheet())
    on = m_pPPValue->AttributeSheet()->GetCLObjectManager().GetDefVals().m_AttrValueRegionOn.GetValue() != 0;
  m_pListBoxEditor->setEnabled(on);
  list->setEnabled(on);
}

// Character values match only on identical text, other types on their numeric value, so "1.0" is a
// duplicate of "1" for a real type but not for a character type. Without a page or sheet the texts
// are compared.
bool CDlgValueChoicelist::IsDuplicate(const std::string& text, const StringArray& list) const {
  const bool character = !m_pPPValue || !m_pPPValue->AttributeSheet() ||
                         m_pPPValue->AttributeSheet()->GetCurrValueType() ==
                             kdr::AttributeTexts(m_pPPValue->AttributeSheet()->GetCLObjectManager()).character;
  for (const auto& entry : list) {
    if (character ? entry == text : kdr::numberOf(entry) == kdr::numberOf(text)) return true;
  }
  return false;
}

void CDlgValueChoicelist::NormalizeReal(std::string& text) { text = kdr::normalizeRealText(text); }

void CDlgValueChoicelist::GetValues(StringArray& out) {
  out.clear();
  // Blank entries are dropped and the first of several duplicates wins. The duplicate test can run
  // before normalizing because real values are compared as numbers, whatever their spelling.
  auto take = [&](const QString& entry) {
    std::string text = kdr::trimBlanks(kdr::engineText(entry));
    if (text.empty() || IsDuplicate(text, out)) return;
    if (m_bRealValues) NormalizeReal(text);
    out.push_back(text);
  };
  if (QListWidget* list = m_pListBoxEditor->GetListBox())
    for (int i = 0; i < list->count(); ++i) take(list->item(i)->text());
  // Text still open in the editor is taken as the last entry, so leaving the page in the middle of
  // an edit does not lose it. If it repeats a value already taken, the duplicate test drops it. It
  // is read before EndEdit is called.
  if (m_pListBoxEditor->GetEdit()) {
    take(m_pListBoxEditor->GetEditText());
    m_pListBoxEditor->EndEdit();
  }
}

// --- range -----------------------------------------------------------------------------------

void CDlgValueRange::BuildTemplate() {
  auto* group = new QGroupBox(QStringLiteral("Range"), TemplateArea());
  auto* outer = new QVBoxLayout(TemplateArea());
  outer->addWidget(group);
  auto* layout = new QGridLayout(group);
  auto* from = new QLineEdit(group);
  auto* to = new QLineEdit(group);
  layout->addWidget(new QLabel(QString::fromUtf8("From："), group), 0, 0);
  layout->addWidget(from, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("to："), group), 1, 0);
  layout->addWidget(to, 1, 1);
  SetControl(IDC_FROM, from);
  SetControl(IDC_TO, to);
}

bool CDlgValueRange::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  AllowEmptyField(IDC_FROM, true);
  AllowEmptyField(IDC_TO, true);
  m_pEditFrom = AddPicEdit(IDC_FROM, QString(), 0);
  m_pEditTo = AddPicEdit(IDC_TO, QString(), 0);
  return true;
}

// Empties both fields as well as setting the mask, so SetRange has to follow this call. Only the
// numeric types set a mask here; any other type leaves it as it was.
void CDlgValueRange::ConfigureForType(const std::string& valueType) {
  if (!m_pEditFrom || !m_pEditTo || !m_pPPValue || !m_pPPValue->AttributeSheet()) return;
  const kdr::AttributeTexts texts(m_pPPValue->AttributeSheet()->GetCLObjectManager());
  for (CPicEdit* edit : {m_pEditFrom, m_pEditTo}) {
    if (valueType == texts.real) edit->SetMask(CPicEdit::kReal, 1);
    if (valueType == texts.integer) edit->SetMask(CPicEdit::kWholeNumber, 1);
    edit->setText(QString());
  }
}

void CDlgValueRange::SetRange(const StringArray& list) {
  if (!m_pEditFrom || !m_pEditTo) return;
  // A range is exactly two entries, lower bound first. With any other count the fields keep the
  // empty text that ConfigureForType gave them.
  if (list.size() == 2) {
    m_pEditFrom->setText(kdr::widgetText(list[0]));
    m_pEditTo->setText(kdr::widgetText(list[1]));
  }
  bool on = true;
  if (m_pPPValue && m_pPPValue->AttributeSheet())
    on = m_pPPValue->AttributeSheet()->GetCLObjectManager().GetDefVals().m_AttrValueRegionOn.GetValue() != 0;
  m_pEditFrom->setEnabled(on);
  m_pEditTo->setEnabled(on);
}

// Delivers two bounds or none: if either field is empty, out stays empty, so half a range is never
// passed on. The bounds are compared as numbers, since as text "10" would sort before "9". A
// reversed pair brings up a message but does not hold the user on the page; it is swapped, so from
// 10 to 3 yields {3, 10}. Equal bounds are accepted.
void CDlgValueRange::GetRange(StringArray& out) {
  out.clear();
  if (!m_pEditFrom || !m_pEditTo || m_pEditFrom->text().isEmpty() || m_pEditTo->text().isEmpty()) return;
  const std::string from = kdr::engineText(m_pEditFrom->text());
  const std::string to = kdr::engineText(m_pEditTo->text());
  if (kdr::numberOf(to) < kdr::numberOf(from)) {
    QString text = kdr::libraryText(IDS_INVALID_RANGE);
    text.replace(QStringLiteral("%1"), kdr::widgetText(from)).replace(QStringLiteral("%2"), kdr::widgetText(to));
    platform::prompt::Message message;
    message.text = text.toStdString();
    message.caption = kdr::libraryText(IDS_INVALID_RANGE_CAPTION).toStdString();
    message.icon = platform::prompt::Icon::Information;
    message.stringId = IDS_INVALID_RANGE;
    platform::prompt::show(message);
    out = {to, from};
    return;
  }
  out = {from, to};
}

// --- the page --------------------------------------------------------------------------------

void CPPAttributeValue::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* place = new QGroupBox(QStringLiteral("Value"), TemplateArea());
  layout->addWidget(place, 0, 0, 5, 1);
  SetControl(IDC_PLACE, place);
  const struct {
    int id;
    const char* text;
    int message;
    // Points at the page's own button field, so that the loop below can fill the four pointers
    // that ShowButtons uses later.
    QPushButton** member;
  } buttons[] = {{IDC_ADD, "Add", SECListBoxEditorEx::WM_LBE_NEWITEM, &m_btnAdd},
                 {IDC_DELETE, "Delete", SECListBoxEditorEx::WM_LBE_DELETEITEM, &m_btnDelete},
                 {IDC_UP, "Up", SECListBoxEditorEx::WM_LBE_MOVEITEMUP, &m_btnUp},
                 {IDC_DOWN, "Down", SECListBoxEditorEx::WM_LBE_MOVEITEMDOWN, &m_btnDown}};
  int row = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), TemplateArea());
    layout->addWidget(button, row++, 1);
    SetControl(b.id, button);
    *b.member = button;
    // Copied so that the lambda holds the number itself; the buttons array no longer exists when a
    // click arrives.
    const int message = b.message;
    connect(button, &QPushButton::clicked, this, [this, message] { SECListBoxEditorEx::SendToDescendants(this, message); });
  }
}

// Keeps the template's preferred size for CreatedSize, which the sheet's FitPage collects from its
// pages.
int CPPAttributeValue::OnCreate() {
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

bool CPPAttributeValue::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  ExchangeItem(IDC_PLACE);
  // The order of these two calls matters, because OnSetActive selects the choice list with
  // Switch(0) and the range with Switch(1).
  AddChild(&m_dlgChoicelist, CDlgValueChoicelist::IDD);
  AddChild(&m_dlgRange, CDlgValueRange::IDD);
  CPropertyPageEx::OnInitDialog();
  // Null when the page sits in another kind of sheet. The activation and OK handlers test for this
  // and then leave the work to the base class.
  m_pPSAttribute = qobject_cast<CPSAttribute*>(PropertyPage::Sheet());
  return true;
}

// The buttons send commands meant for the list-box editor, so OnSetActive hides them while a range
// is shown.
void CPPAttributeValue::ShowButtons(bool show) {
  for (QPushButton* button : {m_btnAdd, m_btnDelete, m_btnUp, m_btnDown})
    if (button) button->setVisible(show);
}

bool CPPAttributeValue::OnSetActive() {
  if (m_pPSAttribute) {
    const kdr::AttributeTexts texts(m_pPSAttribute->GetCLObjectManager());
    CPSAttribute::StringArray list;
    m_pPSAttribute->GetCurrValueList(list);
    if (m_pPSAttribute->GetCurrValueRegion() == texts.choiceList) {
      Switch(0);
      m_dlgChoicelist.SetPage(this);
      // Empties the list first, so that no entries from an earlier type are present while the mask
      // changes; the sheet's values follow once the type is set.
      m_dlgChoicelist.SetValues({});
      m_dlgChoicelist.ConfigureForType(m_pPSAttribute->GetCurrValueType());
      m_dlgChoicelist.SetValues(list);
      ShowButtons(true);
    } else if (m_pPSAttribute->GetCurrValueRegion() == texts.range) {
      Switch(1);
      m_dlgRange.SetPage(this);
      m_dlgRange.ConfigureForType(m_pPSAttribute->GetCurrValueType());
      m_dlgRange.SetRange(list);
      ShowButtons(false);
    }
    EnableOkButton();
  }
  return CPropertyPageEx::OnSetActive();
}

// A region that is neither choice list nor range leaves the list empty, and storing it clears the
// sheet's values. The list has to be stored before ReconcileDefaultValue, which reads it back from
// the sheet.
bool CPPAttributeValue::OnKillActive() {
  if (m_pPSAttribute) {
    const kdr::AttributeTexts texts(m_pPSAttribute->GetCLObjectManager());
    CPSAttribute::StringArray list;
    if (m_pPSAttribute->GetCurrValueRegion() == texts.choiceList) m_dlgChoicelist.GetValues(list);
    if (m_pPSAttribute->GetCurrValueRegion() == texts.range) m_dlgRange.GetRange(list);
    m_pPSAttribute->SetCurrValueList(list);
    ReconcileDefaultValue();
  }
  return CPropertyPageEx::OnKillActive();
}

// Sets the default to the none text when the current region no longer admits it; a default that is
// already the none text is left alone. The caller must have checked m_pPSAttribute, which is
// dereferenced here without a test.
void CPPAttributeValue::ReconcileDefaultValue() {
  CPSAttribute& sheet = *m_pPSAttribute;
  const CCLObjectManager& manager = sheet.GetCLObjectManager();
  const kdr::AttributeTexts texts(manager);
  const std::string defaultValue = sheet.GetCurrDefaultValue();
  if (defaultValue == texts.noneText) return;
  const std::string region = sheet.GetCurrValueRegion();
  const std::string type = sheet.GetCurrValueType();
  CPSAttribute::StringArray list;
  sheet.GetCurrValueList(list);
  const double value = kdr::numberOf(defaultValue);
  bool keep = true;
  if (region == texts.none && type == texts.character) {
    sheet.SetCurrDefaultValue(manager.GetCurrentDefaultValue());
    return;
  }
  if (region == texts.choiceList) {
    // Starts from false, so an empty choice list drops the default. Numeric entries match by
    // value: a default of "2.0" survives if the list holds "2".
    keep = false;
    for (const auto& entry : list)
      keep = keep || (type == texts.character ? entry == defaultValue : kdr::numberOf(entry) == value);
  } else if (region == texts.none && (type == texts.real || type == texts.integer)) {
    // Without a region a number only has to lie within the manager's limits for its type. The
    // integer limits are converted to double so that both types share one comparison.
    const CKDRDefaultValues& v = manager.GetDefVals();
    const double low = type == texts.real ? v.GetMinAttrValueReal() : static_cast<double>(v.GetMinAttrValueInt());
    const double high = type == texts.real ? v.GetMaxAttrValueReal() : static_cast<double>(v.GetMaxAttrValueInt());
    keep = value >= low && value <= high;
  } else if (region == texts.range) {
    // Both bounds are inclusive: for {3, 10} a default of 10 stays and 12 is dropped. The size
    // test comes first because GetRange yields an empty list when a field is blank.
    keep = list.size() == 2 && value >= kdr::numberOf(list[0]) && value <= kdr::numberOf(list[1]);
  }
  if (!keep) sheet.SetCurrDefaultValue(texts.noneText);
}

bool CPPAttributeValue::OnEnableOk() {
  if (m_pPSAttribute && !m_pPSAttribute->IsAttributeValid()) return false;
  return CPropertyPageEx::OnEnableOk();
}

// Does not read the fields itself: OnKillActive has to have moved them into the sheet. If the
// manager refuses the attribute, the base class handler is not called.
void CPPAttributeValue::OnOK() {
  if (!m_pPSAttribute || m_pPSAttribute->ConfirmAttribute()) CPropertyPageEx::OnOK();
}
