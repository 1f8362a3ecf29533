/*
 * Runs the attribute sheet's general page and the two child dialogs that show the default value,
 * one as an edit and one as a combo box. The CPSAttribute sheet holds the working values, and the
 * controls are filled from it and written back to it. Changes cascade: SetValueType refills the
 * region combo and calls SetValueRegion, which empties the value list, replaces the default and
 * picks the child to show. Code that wants to keep the list or the default must therefore copy
 * them first and give them back afterwards, as InitializeFromSheet does. The shown child is filled
 * on activation and read back when the page is left.
 */
#include "codelist/library/dialogs/PPAttributeGeneral.h"

#include "codelist/library/dialogs/AttributeTexts.h"
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/PSAttribute.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "maker/uxk002/MessageBox.h"
#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first two texts replace the template's captions when the library has them; the next three
// are the warnings ConfirmLoss chooses from, and the last is the title of its box.
constexpr unsigned IDS_ATTRIBUTE_NAME_LABEL = 61233;
constexpr unsigned IDS_ATTRIBUTE_TYPE_LABEL = 61235;
constexpr unsigned IDS_DELETE_RANGE = 61457;
constexpr unsigned IDS_DELETE_CHOICE_LIST = 61458;
constexpr unsigned IDS_DELETE_DEFAULT = 61461;
constexpr unsigned IDS_CHANGE_SECTION = 61462;

// Selects the first item that begins with the text. With no match findText gives -1, which leaves
// the combo without a selection, and the handlers below test for that.
void selectPrefix(QComboBox* box, const std::string& text) {
  box->setCurrentIndex(box->findText(kdr::widgetText(text), Qt::MatchStartsWith));
}

// The strict counterpart, used to put a combo back on the sheet's value after the user cancels a
// change.
void selectExact(QComboBox* box, const std::string& text) {
  box->setCurrentIndex(box->findText(kdr::widgetText(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Null when there is no page or when its sheet is of another class, so callers must test the
// result.
CPSAttribute* sheetOf(const platform::ui::PropertyPage* page) {
  return page ? qobject_cast<CPSAttribute*>(page->Sheet()) : nullptr;
}

}  // namespace

// --- default value edit ---------------------------------------------------------------------

void CDlgDefaultValueEdit::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* edit = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Default value:"), TemplateArea()), 0, 0);
  layout->addWidget(edit, 0, 1);
  SetControl(IDC_DEFAULT, edit);
}

// The sheet is reached through the host page, so this child has to be hosted before it is
// initialized. Without a sheet the edit gets an empty mask and the other methods return early.
bool CDlgDefaultValueEdit::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  m_pPSAttribute = sheetOf(qobject_cast<platform::ui::PropertyPage*>(GetHost()));
  AllowEmptyField(IDC_DEFAULT, true);
  const std::string mask =
      m_pPSAttribute ? m_pPSAttribute->GetCLObjectManager().GetDefVals().m_AttrDefValueLength.GetWidthText() : "";
  m_pEditDefault = AddPicEdit(IDC_DEFAULT, QString::fromStdString(mask), 0);
  // The filter sees FocusIn before the edit does, and eventFilter passes the event on to the base
  // class, so the edit still handles it.
  if (m_pEditDefault) m_pEditDefault->installEventFilter(this);
  return true;
}

bool CDlgDefaultValueEdit::eventFilter(QObject* object, QEvent* event) {
  if (object == m_pEditDefault && event->type() == QEvent::FocusIn) OnSetFocusDefault();
  return CDialogEx::eventFilter(object, event);
}

// Leaves the mask alone for types other than real and integer. The sheet and the edit must exist,
// as nothing is tested here.
void CDlgDefaultValueEdit::NumericMask() {
  const kdr::AttributeTexts texts(m_pPSAttribute->GetCLObjectManager());
  const std::string& type = m_pPSAttribute->GetCurrValueType();
  if (type == texts.real) m_pEditDefault->SetMask(CPicEdit::kReal, 1);
  if (type == texts.integer) m_pEditDefault->SetMask(CPicEdit::kWholeNumber, 1);
}

// Sets the mask for the current value type and opens or closes the edit as the template says. The
// result tells whether the template lets the default be changed; SetupEdit hands it to Lock, so a
// default closed by the template is never opened again there.
bool CDlgDefaultValueEdit::ApplyMask() {
  if (!m_pPSAttribute || !m_pEditDefault) return false;
  const CCLObjectManager& manager = m_pPSAttribute->GetCLObjectManager();
  const kdr::AttributeTexts texts(manager);
  const std::string& type = m_pPSAttribute->GetCurrValueType();
  if (type == texts.real || type == texts.integer)
    NumericMask();
  else if (type == texts.character)
    m_pEditDefault->SetMask(QString::fromStdString(manager.GetDefVals().m_AttrDefValueLength.GetWidthText()), 1);
  const bool allowed = manager.GetDefVals().m_AttrDefValueOn.GetValue() != 0;
  m_pEditDefault->ReadOnly(!allowed);
  m_pEditDefault->setEnabled(allowed);
  return allowed;
}

// Shows the sheet's default and decides whether it can be edited. It can also write to the sheet:
// a default that doesn't fit the bounds is replaced by the none text there as well as in the edit.
void CDlgDefaultValueEdit::SetupEdit() {
  if (!m_pPSAttribute || !m_pEditDefault) return;
  CPSAttribute& sheet = *m_pPSAttribute;
  const kdr::AttributeTexts texts(sheet.GetCLObjectManager());
  const std::string region = sheet.GetCurrValueRegion();
  const std::string type = sheet.GetCurrValueType();
  CPSAttribute::StringArray list;
  sheet.GetCurrValueList(list);
  const std::string defaultValue = sheet.GetCurrDefaultValue();
  // Emptied before the mask changes, so that the text of the former type doesn't stand under the
  // new mask.
  m_pEditDefault->setText(QString());
  const bool allowed = ApplyMask();
  // Character defaults have no numeric bounds; the edit stays as ApplyMask left it.
  if (region == texts.none && type == texts.character) {
    m_pEditDefault->setText(kdr::widgetText(defaultValue));
    return;
  }
  if (region == texts.range) {
    const bool isNone = defaultValue == texts.noneText;
    // No bounds and no default yet: the none text is shown and the edit is locked.
    if ((isNone && list.empty()) ) {
      Lock(allowed, true);
      m_pEditDefault->setText(kdr::widgetText(defaultValue));
      return;
    }
    // Two cases stay editable: both bounds known with no default chosen, and a default present
    // while the list is still empty. The second arises during InitializeFromSheet, where
    // SetValueRegion has just emptied the list; the default is shown unchecked and the sheet is
    // left alone.
    if ((isNone && list.size() == 2) || list.empty()) {
      Lock(allowed, false);
      // What may be typed stays inside the range already given.
      if (list.size() == 2) {
        NumericMask();
        m_pEditDefault->SetValidRange(kdr::numberOf(list[0]), kdr::numberOf(list[1]));
      }
      m_pEditDefault->setText(kdr::widgetText(defaultValue));
      return;
    }
    // Whatever else is incomplete, such as a list with one entry or an empty default, is locked
    // and reset to none. Past this point a range has exactly two bounds, which the list[0] and
    // list[1] below rely on.
    if (isNone || defaultValue.empty() || list.size() != 2) {
      Lock(allowed, true);
      m_pEditDefault->setText(kdr::widgetText(texts.noneText));
      sheet.SetCurrDefaultValue(texts.noneText);
      return;
    }
  }
  // Without a range, the template's limits for the value type serve as the bounds.
  const CKDRDefaultValues& values = sheet.GetCLObjectManager().GetDefVals();
  double lower = 0, upper = 0;
  if (region == texts.range) {
    lower = kdr::numberOf(list[0]);
    upper = kdr::numberOf(list[1]);
  } else if (type == texts.real) {
    lower = values.GetMinAttrValueReal();
    upper = values.GetMaxAttrValueReal();
  } else {
    lower = static_cast<double>(values.GetMinAttrValueInt());
    upper = static_cast<double>(values.GetMaxAttrValueInt());
  }
  const double value = kdr::numberOf(defaultValue);
  Lock(allowed, false);
  // Both bounds are allowed values. With a range of 10 to 20, a default of 20 is kept, while 25
  // turns into the none text in the edit and in the sheet.
  if (value < lower || value > upper) {
    m_pEditDefault->setText(kdr::widgetText(texts.noneText));
    sheet.SetCurrDefaultValue(texts.noneText);
    return;
  }
  NumericMask();
  m_pEditDefault->SetValidRange(lower, upper);
  m_pEditDefault->setText(kdr::widgetText(defaultValue));
}

// Takes the edit's text into the sheet. Character text goes in as typed; a numeric field that is
// empty or outside the edit's range becomes the none text in both places, without a message.
void CDlgDefaultValueEdit::ReadEdit() {
  if (!m_pPSAttribute || !m_pEditDefault) return;
  CPSAttribute& sheet = *m_pPSAttribute;
  const kdr::AttributeTexts texts(sheet.GetCLObjectManager());
  const std::string text = kdr::engineText(m_pEditDefault->text());
  if (sheet.GetCurrValueType() == texts.character) {
    sheet.SetCurrDefaultValue(text);
    return;
  }
  double lower = 0, upper = 0;
  // The bounds count only when the edit has a range; otherwise they stay 0 and must not be
  // compared with.
  const bool ranged = m_pEditDefault->GetValidRange(lower, upper);
  // The none text needs no case of its own: whether its number falls inside the range or outside,
  // the sheet receives the none text.
  const double value = kdr::numberOf(text);
  if (text.empty() || (ranged && (value < lower || value > upper))) {
    sheet.SetCurrDefaultValue(texts.noneText);
    m_pEditDefault->setText(kdr::widgetText(texts.noneText));
    return;
  }
  sheet.SetCurrDefaultValue(text);
}

// Needs a sheet, which RefuseDefaultOutsideRange has tested. The two outputs are written only when
// the result is true.
bool CDlgDefaultValueEdit::DefaultBounds(double& lower, double& upper) const {
  const CPSAttribute& sheet = *m_pPSAttribute;
  const kdr::AttributeTexts texts(sheet.GetCLObjectManager());
  const std::string& type = sheet.GetCurrValueType();
  if (type != texts.real && type != texts.integer) return false;
  if (sheet.GetCurrValueRegion() == texts.range) {
    CPSAttribute::StringArray list;
    sheet.GetCurrValueList(list);
    // A range without both bounds can't limit anything, so the default passes unchecked.
    if (list.size() != 2) return false;
    lower = kdr::numberOf(list[0]);
    upper = kdr::numberOf(list[1]);
    return true;
  }
  if (sheet.GetCurrValueRegion() != texts.none) return false;
  const CKDRDefaultValues& values = sheet.GetCLObjectManager().GetDefVals();
  lower = type == texts.real ? values.GetMinAttrValueReal() : static_cast<double>(values.GetMinAttrValueInt());
  upper = type == texts.real ? values.GetMaxAttrValueReal() : static_cast<double>(values.GetMaxAttrValueInt());
  return true;
}

// A read-only edit, an empty one and the none text in upper or lower case pass. Other numeric text
// is judged by the edit itself: with bounds of 10 and 20, typing 25 makes IsValid fail, the
// message is raised and the caller has to stay on the page.
bool CDlgDefaultValueEdit::RefuseDefaultOutsideRange() {
  if (!m_pPSAttribute || !m_pEditDefault || m_pEditDefault->isReadOnly()) return false;
  const kdr::AttributeTexts texts(m_pPSAttribute->GetCLObjectManager());
  const std::string text = kdr::trimBlanks(kdr::engineText(m_pEditDefault->text()));
  double lower = 0, upper = 0;
  if (text.empty() || platform::text::equalsNoCase(text, texts.noneText) || !DefaultBounds(lower, upper)) return false;
  // Mask and range are set anew because SetupEdit can leave the edit without them, and IsValid
  // should judge by the sheet's present values.
  NumericMask();
  m_pEditDefault->SetValidRange(lower, upper);
  if (m_pEditDefault->IsValid()) return false;
  OnNcInvalidNumber(m_pEditDefault, nullptr);
  return true;
}

void CDlgDefaultValueEdit::OnSetFocusDefault() {
  if (!m_pPSAttribute || !m_pEditDefault) return;
  CPSAttribute& sheet = *m_pPSAttribute;
  const kdr::AttributeTexts texts(sheet.GetCLObjectManager());
  CPSAttribute::StringArray list;
  sheet.GetCurrValueList(list);
  if (platform::text::equalsNoCase(kdr::engineText(m_pEditDefault->text()), texts.noneText) ||
      sheet.GetCurrValueType() == texts.character || list.size() != 2)
    return;
  m_pEditDefault->setText(QString());
  NumericMask();
  m_pEditDefault->SetValidRange(kdr::numberOf(list[0]), kdr::numberOf(list[1]));
  if (QWidget* ok = sheet.GetDlgItem(platform::ui::IDOK)) ok->setEnabled(false);
}

// Lets the complaint about a bad number through only when the focus moves to the sheet's OK button
// or to the page's name, attribute type, value type or region control. Other targets, and a null
// one, give 0. RefuseDefaultOutsideRange calls OnNcInvalidNumber directly with a null target,
// which this test would turn away.
long CDlgDefaultValueEdit::OnNotifyInvalidNumber(CPicEdit* edit, QWidget* focusTarget) {
  auto* page = qobject_cast<platform::ui::PropertyPage*>(GetHost());
  const bool passes =
      focusTarget && ((m_pPSAttribute && focusTarget == m_pPSAttribute->GetDlgItem(platform::ui::IDOK)) ||
                      (page && (focusTarget == page->GetDlgItem(CPPAttributeGeneral::IDC_NAME) ||
                                focusTarget == page->GetDlgItem(CPPAttributeGeneral::IDC_ATTR_TYPE) ||
                                focusTarget == page->GetDlgItem(CPPAttributeGeneral::IDC_VALUE_TYPE) ||
                                focusTarget == page->GetDlgItem(CPPAttributeGeneral::IDC_VALUE_REGION))));
  return passes ? OnNcInvalidNumber(edit, focusTarget) : 0;
}

// --- default value combo ---------------------------------------------------------------------

void CDlgDefaultValueCombo::BuildTemplate() {
  // The widgets are children of the template area, so Qt deletes them with it. SetControl ties the
  // combo to the number by which Combo finds it again.
  auto* layout = new QGridLayout(TemplateArea());
  auto* combo = new QComboBox(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Default value:"), TemplateArea()), 0, 0);
  layout->addWidget(combo, 0, 1);
  SetControl(IDC_DEFAULT_COMBO, combo);
}

// Can be null, so its users test the result before touching the box.
QComboBox* CDlgDefaultValueCombo::Combo() const { return qobject_cast<QComboBox*>(GetDlgItem(IDC_DEFAULT_COMBO)); }

// --- the page --------------------------------------------------------------------------------

void CPPAttributeGeneral::BuildTemplate() {
  auto* layout = new QGridLayout(TemplateArea());
  auto* nameLabel = new QLabel(QString::fromUtf8("Attribute name："), TemplateArea());
  auto* typeLabel = new QLabel(QStringLiteral("Attribute type:"), TemplateArea());
  auto* name = new QLineEdit(TemplateArea());
  m_comboAttrType = new QComboBox(TemplateArea());
  m_comboValueType = new QComboBox(TemplateArea());
  m_comboValueRegion = new QComboBox(TemplateArea());
  auto* place = new QGroupBox(QStringLiteral("Default value"), TemplateArea());
  layout->addWidget(nameLabel, 0, 0);
  layout->addWidget(name, 0, 1);
  layout->addWidget(typeLabel, 1, 0);
  layout->addWidget(m_comboAttrType, 1, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Attribute value："), TemplateArea()), 2, 0);
  layout->addWidget(m_comboValueType, 2, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("The range of value："), TemplateArea()), 3, 0);
  layout->addWidget(m_comboValueRegion, 3, 1);
  layout->addWidget(place, 4, 0, 1, 2);
  SetControl(IDC_NAME_LABEL, nameLabel);
  SetControl(IDC_ATTR_TYPE_LABEL, typeLabel);
  SetControl(IDC_NAME, name);
  SetControl(IDC_ATTR_TYPE, m_comboAttrType);
  SetControl(IDC_VALUE_TYPE, m_comboValueType);
  SetControl(IDC_VALUE_REGION, m_comboValueRegion);
  SetControl(IDC_DEFAULT_PLACE, place);
  // QComboBox::activated comes only from a choice by the user, not from setCurrentIndex, clear or
  // addItem. The setters can therefore refill and select in these combos without starting the
  // change handlers again.
  connect(m_comboAttrType, &QComboBox::activated, this, [this] { OnSelChangeAttrType(); });
  connect(m_comboValueType, &QComboBox::activated, this, [this] { OnSelChangeValueType(); });
  connect(m_comboValueRegion, &QComboBox::activated, this, [this] { OnSelChangeValueRegion(); });
}

int CPPAttributeGeneral::OnCreate() {
  // Measured before the base class goes on with creation; without a template area the size stays
  // invalid.
  m_sizeCreate = TemplateArea() ? TemplateArea()->sizeHint() : QSize();
  return CPropertyPageEx::OnCreate();
}

bool CPPAttributeGeneral::OnInitDialog() {
  ExchangeItem(IDC_DEFAULT_PLACE);
  // The order fixes the child numbers: Switch(0) shows the edit and Switch(1) the combo box.
  AddChild(&m_dlgDefaultValueEdit, CDlgDefaultValueEdit::IDD);
  AddChild(&m_dlgDefaultValueCombo, CDlgDefaultValueCombo::IDD);
  CPropertyPageEx::OnInitDialog();
  m_pPSAttribute = sheetOf(this);
  const QString nameLabel = kdr::libraryText(IDS_ATTRIBUTE_NAME_LABEL);
  // An empty library text leaves the caption from the template in place.
  if (!nameLabel.isEmpty()) SetDlgItemText(IDC_NAME_LABEL, nameLabel);
  const QString typeLabel = kdr::libraryText(IDS_ATTRIBUTE_TYPE_LABEL);
  if (!typeLabel.isEmpty()) SetDlgItemText(IDC_ATTR_TYPE_LABEL, typeLabel);
  if (!m_pPSAttribute) return true;
  const CCLObjectManager& manager = m_pPSAttribute->GetCLObjectManager();
  m_pEditName = AddPicEdit(IDC_NAME, QString::fromStdString(manager.GetDefVals().m_AttrNameLength.GetWidthText()), 0);
  if (m_pEditName) {
    m_pEditName->setText(kdr::widgetText(m_pPSAttribute->GetCurrAttribute()));
    // textEdited is sent for typing but not for setText, so filling in the name doesn't count as a
    // change.
    connect(m_pEditName, &QLineEdit::textEdited, this, [this] { OnChangeName(); });
  }
  std::vector<std::string> types;
  manager.GetDefVals().m_AttrType.GetAllowedTexts(types);
  for (const auto& type : types) m_comboAttrType->addItem(kdr::widgetText(type));
  const kdr::AttributeTexts texts(manager);
  // Only the child is chosen here. The value type and region combos are filled later, when
  // InitializeFromSheet runs the setters.
  Switch(m_pPSAttribute->GetCurrValueRegion() == texts.choiceList ? 1 : 0);
  ApplyTemplateSwitches();
  return true;
}

// Enables each control as the template allows. It runs again after the default combo is filled or
// read; the edit child is left out because ApplyMask handles it.
void CPPAttributeGeneral::ApplyTemplateSwitches() {
  if (!m_pPSAttribute) return;
  const CKDRDefaultValues& v = m_pPSAttribute->GetCLObjectManager().GetDefVals();
  if (m_pEditName) m_pEditName->setEnabled(v.m_AttrNameEditOn.GetValue() != 0);
  m_comboAttrType->setEnabled(v.m_AttrTypeOn.GetValue() != 0);
  m_comboValueType->setEnabled(v.m_AttrValueTypeOn.GetValue() != 0);
  m_comboValueRegion->setEnabled(v.m_AttrValueRegionOn.GetValue() != 0);
  // The default combo is touched only while its child is the one shown.
  if (CurrentChild() == &m_dlgDefaultValueCombo && m_dlgDefaultValueCombo.Combo())
    m_dlgDefaultValueCombo.Combo()->setEnabled(v.m_AttrDefValueOn.GetValue() != 0);
}

// Brings the page in line with the sheet without losing the sheet's values. The setters overwrite
// region, list and default on their way, so all are copied first; references into the sheet would
// not do.
void CPPAttributeGeneral::InitializeFromSheet() {
  if (!m_pPSAttribute) return;
  CPSAttribute& sheet = *m_pPSAttribute;
  const std::string valueType = sheet.GetCurrValueType();
  const std::string region = sheet.GetCurrValueRegion();
  CPSAttribute::StringArray list;
  sheet.GetCurrValueList(list);
  const std::string defaultValue = sheet.GetCurrDefaultValue();
  SetAttributeType(sheet.GetCurrAttrType());
  SetValueType(valueType);
  // SetValueType has just set the region stored in the manager, so the sheet's own region has to
  // be set again after it.
  SetValueRegion(region, defaultValue);
  // SetValueRegion left the list empty, and for a choice list the combo found no match for the
  // default and reset it to none. Both are put back from the copies.
  sheet.SetCurrValueList(list);
  sheet.SetCurrDefaultValue(defaultValue);
  // The default child was filled while the list was empty; show it with the list given back.
  if (region == kdr::AttributeTexts(sheet.GetCLObjectManager()).choiceList)
    FillDefaultValueCombo();
  else
    m_dlgDefaultValueEdit.SetupEdit();
}

// Changes the attribute type and refills the value type combo. The sheet's value type, region,
// list and default are not touched, which is why OnSelChangeAttrType asks no question.
void CPPAttributeGeneral::SetAttributeType(const std::string& type) {
  CPSAttribute& sheet = *m_pPSAttribute;
  sheet.SetCurrAttrType(type);
  selectPrefix(m_comboAttrType, type);
  m_comboValueType->clear();
  std::vector<std::string> types;
  sheet.GetCLObjectManager().GetDefVals().m_AttrValueType.GetAllowedTexts(types);
  for (const auto& t : types) m_comboValueType->addItem(kdr::widgetText(t));
  selectPrefix(m_comboValueType, sheet.GetCLObjectManager().GetCurrentAttributeValueType());
  EnableOkButton();
}

// Sets the type, rebuilds the regions that go with it and then sets a region, which empties the
// value list and resets the default to none. Callers ask the user, or save the values, beforehand.
void CPPAttributeGeneral::SetValueType(const std::string& type) {
  CPSAttribute& sheet = *m_pPSAttribute;
  const CCLObjectManager& manager = sheet.GetCLObjectManager();
  const kdr::AttributeTexts texts(manager);
  sheet.SetCurrValueType(type);
  selectPrefix(m_comboValueType, type);
  m_comboValueRegion->clear();
  std::vector<std::string> regions;
  manager.GetDefVals().m_AttrValueRegion.GetAllowedTexts(regions);
  std::string firstOther;
  for (const auto& region : regions) {
    // Character values have no numeric bounds, so the range region is not offered for them.
    if (type == texts.character && region == texts.range) continue;
    if (firstOther.empty()) firstOther = region;
    m_comboValueRegion->addItem(kdr::widgetText(region));
  }
  const std::string stored = manager.GetCurrentAttributeValueRegion();
  // A stored range can't be kept for character values, so the first region still offered takes its
  // place. If the template allows only the range region, nothing is offered and the sheet's
  // region, list and default stay as they were.
  if (type == texts.character && stored == texts.range) {
    if (!firstOther.empty()) SetValueRegion(firstOther, texts.noneText);
  } else {
    SetValueRegion(stored, texts.noneText);
  }
}

// The sheet is updated before a child is filled, because SetupEdit and FillDefaultValueCombo read
// region, list and default back from it. The list is emptied even when the region is the same as
// before.
void CPPAttributeGeneral::SetValueRegion(const std::string& region, const std::string& defaultValue) {
  CPSAttribute& sheet = *m_pPSAttribute;
  const kdr::AttributeTexts texts(sheet.GetCLObjectManager());
  sheet.SetCurrValueRegion(region);
  selectPrefix(m_comboValueRegion, region);
  sheet.SetCurrValueList({});
  sheet.SetCurrDefaultValue(defaultValue);
  if (region == texts.none) {
    Switch(0);
    // Region None has no values to list, so the sheet's page 1 is hidden; the other two regions
    // bring it back.
    sheet.HidePage(1, true);
    m_dlgDefaultValueEdit.SetupEdit();
  } else if (region == texts.choiceList) {
    Switch(1);
    sheet.HidePage(1, false);
    FillDefaultValueCombo();
  } else if (region == texts.range) {
    Switch(0);
    sheet.HidePage(1, false);
    m_dlgDefaultValueEdit.SetupEdit();
  }
}

// Combines two sources: the region comes from the sheet's working values, the list and default
// from the attribute stored in the manager. A list that was entered but not yet stored raises no
// question.
bool CPPAttributeGeneral::ConfirmLoss(const char* boxName, bool noneWarns) {
  CPSAttribute& sheet = *m_pPSAttribute;
  const CCLObjectManager& manager = sheet.GetCLObjectManager();
  const kdr::AttributeTexts texts(manager);
  const std::string region = sheet.GetCurrValueRegion();
  const bool storedList = !manager.GetCurrentValueList().empty();
  unsigned textId = 0;
  if (region == texts.range && storedList) textId = IDS_DELETE_RANGE;
  if (region == texts.choiceList && storedList) textId = IDS_DELETE_CHOICE_LIST;
  // Only a change of value type passes noneWarns as true; with region None there is no list to
  // lose, but there may be a stored default.
  if (noneWarns && region == texts.none &&
      !platform::text::equalsNoCase(manager.GetCurrentDefaultValue(), texts.noneText))
    textId = IDS_DELETE_DEFAULT;
  if (textId == 0) return true;
  // OK deletes the range, the choices or the default value: Enter keeps them.
  TERRAK_QUESTION(kDeleteValues, "Kdr", "IDS_DELETE_RANGE/CHOICE_LIST/DEFAULT", OkCancel, Cancel, System);
  CMessageBox box(boxName);
  return box.Show(this, kDeleteValues, kdr::libraryText(textId), kdr::libraryText(IDS_CHANGE_SECTION),
                  platform::ui::MB_ICONEXCLAMATION) == platform::ui::IDOK;
}

void CPPAttributeGeneral::OnSelChangeAttrType() {
  if (!m_pPSAttribute || m_comboAttrType->currentIndex() < 0) return;
  const std::string selected = kdr::engineText(m_comboAttrType->currentText());
  if (selected != m_pPSAttribute->GetCurrAttrType()) SetAttributeType(selected);
}

void CPPAttributeGeneral::OnSelChangeValueType() {
  if (!m_pPSAttribute || m_comboValueType->currentIndex() < 0 || m_comboAttrType->currentIndex() < 0) return;
  const std::string selected = kdr::engineText(m_comboValueType->currentText());
  // Choosing the same type again must stop here, since SetValueType would throw the list and
  // default away for no change.
  if (selected == m_pPSAttribute->GetCurrValueType()) return;
  if (!ConfirmLoss(kdr::KEY_CHANGE_VALUE_TYPE_WARNING, true)) {
    // The combo already shows the new choice, so a cancel has to select the old one again. The
    // sheet has not been changed yet and still knows it.
    selectExact(m_comboValueType, m_pPSAttribute->GetCurrValueType());
    return;
  }
  SetValueType(selected);
}

void CPPAttributeGeneral::OnSelChangeValueRegion() {
  if (!m_pPSAttribute || m_comboValueRegion->currentIndex() < 0) return;
  const std::string selected = kdr::engineText(m_comboValueRegion->currentText());
  if (selected == m_pPSAttribute->GetCurrValueRegion()) return;
  // Same pattern as for the value type: ask first, restore the combo on cancel, and change the
  // sheet only after consent.
  if (!ConfirmLoss(kdr::KEY_CHANGE_VALUE_REGION_WARNING, false)) {
    selectExact(m_comboValueRegion, m_pPSAttribute->GetCurrValueRegion());
    return;
  }
  SetValueRegion(selected, kdr::AttributeTexts(m_pPSAttribute->GetCLObjectManager()).noneText);
}

void CPPAttributeGeneral::OnChangeName() {
  if (!m_pPSAttribute || !m_pEditName) return;
  // The sheet gets the name without its outer blanks, while the edit keeps what was typed.
  m_pPSAttribute->SetCurrAttribute(kdr::trimBlanks(kdr::engineText(m_pEditName->text())));
  EnableOkButton();
}

// Row 0 is the none text and the choices follow in list order, so choice n, counted from 0, stands
// in row n + 1.
void CPPAttributeGeneral::FillDefaultValueCombo() {
  QComboBox* box = m_dlgDefaultValueCombo.Combo();
  if (!box || !m_pPSAttribute) return;
  CPSAttribute& sheet = *m_pPSAttribute;
  const std::string none = kdr::AttributeTexts(sheet.GetCLObjectManager()).noneText;
  box->clear();
  box->addItem(kdr::widgetText(none));
  CPSAttribute::StringArray list;
  sheet.GetCurrValueList(list);
  for (const auto& value : list) box->addItem(kdr::widgetText(value));
  const int at = box->findText(kdr::widgetText(sheet.GetCurrDefaultValue()), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A default that is no longer among the choices falls back to none in the sheet too. With the
  // choices red and blue, blue selects row 2, while green or Blue selects row 0 and resets the
  // sheet's default.
  if (at < 0) {
    sheet.SetCurrDefaultValue(none);
    box->setCurrentIndex(0);
  } else {
    box->setCurrentIndex(at);
  }
  ApplyTemplateSwitches();
}

void CPPAttributeGeneral::ReadDefaultValueCombo() {
  QComboBox* box = m_dlgDefaultValueCombo.Combo();
  // With nothing selected the sheet keeps its default.
  if (box && m_pPSAttribute && box->currentIndex() >= 0)
    m_pPSAttribute->SetCurrDefaultValue(kdr::engineText(box->currentText()));
  ApplyTemplateSwitches();
}

// The child is filled from the sheet at each activation, so a list changed in the meantime shows
// up and the default is checked against it again.
bool CPPAttributeGeneral::OnSetActive() {
  if (m_pPSAttribute) {
    if (m_pPSAttribute->GetCurrValueRegion() == kdr::AttributeTexts(m_pPSAttribute->GetCLObjectManager()).choiceList)
      FillDefaultValueCombo();
    else
      m_dlgDefaultValueEdit.SetupEdit();
  }
  return CPropertyPageEx::OnSetActive();
}

// Saves the default before the page is left. The refusal must come before ReadEdit, which would
// quietly turn a number outside the range into none; returning false keeps the page active.
bool CPPAttributeGeneral::OnKillActive() {
  if (m_pPSAttribute) {
    if (m_pPSAttribute->GetCurrValueRegion() == kdr::AttributeTexts(m_pPSAttribute->GetCLObjectManager()).choiceList)
      ReadDefaultValueCombo();
    else if (m_dlgDefaultValueEdit.RefuseDefaultOutsideRange())
      return false;
    else
      m_dlgDefaultValueEdit.ReadEdit();
  }
  return CPropertyPageEx::OnKillActive();
}

// An attribute the sheet finds invalid keeps OK off; otherwise the base class decides.
bool CPPAttributeGeneral::OnEnableOk() {
  if (m_pPSAttribute && !m_pPSAttribute->IsAttributeValid()) return false;
  return CPropertyPageEx::OnEnableOk();
}

void CPPAttributeGeneral::OnOK() {
  // The base class accepts only after the sheet has confirmed the attribute. If ConfirmAttribute
  // returns false, the base OnOK is not reached.
  if (!m_pPSAttribute || m_pPSAttribute->ConfirmAttribute()) CPropertyPageEx::OnOK();
}
