/*
 * Loads the manager's current attribute into six text fields, lets the two pages change them
 * through the accessors and hands all six back together. The constructor fills the fields before
 * it creates the pages, and the sheet changes the manager only in UpdateAttribute.
 */
#include "codelist/library/dialogs/PSAttribute.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/FitPage.h"
#include "codelist/library/dialogs/PPAttributeGeneral.h"
#include "codelist/library/dialogs/PPAttributeValue.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Gbk.h"

#include <QPushButton>

namespace {

constexpr unsigned IDS_ATTRIBUTE = 61231;
constexpr unsigned IDS_NEW_ATTRIBUTE = 61246;

}  // namespace

std::string CPSAttribute::JoinValues(const StringArray& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) text += kdr::STR_VALUE_SEPARATOR;
    text += values[i];
  }
  return text;
}

// Searches for a single byte, which cannot hit the middle of a double-byte character, because the
// second bytes of code page 936 start at 0x40. An empty text gives no entries, two adjacent
// separators give an empty entry between them, and a separator at the very end adds none.
CPSAttribute::StringArray CPSAttribute::SplitValues(const std::string& text) {
  StringArray values;
  if (text.empty()) return values;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(kdr::STR_VALUE_SEPARATOR[0], start);
    if (end == std::string::npos) {
      values.push_back(text.substr(start));
      break;
    }
    values.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

CPSAttribute::CPSAttribute(CCLObjectManager& manager, unsigned selectPage, QWidget* parent)
    : CPropertySheetEx(QString::fromLatin1(kdr::STR_PROPERTY_SHEET), parent, static_cast<int>(selectPage)),
      m_pCLObjectManager(&manager) {
  const QString caption = kdr::libraryText(manager.GetCurrentAttribute().empty() ? IDS_NEW_ATTRIBUTE : IDS_ATTRIBUTE);
  SetTitle(caption.isEmpty() ? QString::fromLatin1(kdr::STR_PROPERTY_SHEET) : caption);
  RemoveApplyButton(true);
  try {
    StringArray item;
    manager.GetAttributeItem(manager.GetAttributeIndex(manager.GetCurrentAttribute()), item);
    // The six entries come in the same order in which UpdateAttribute writes them. With any other
    // count the fields stay empty.
    if (item.size() == 6) {
      m_strCurrAttribute = item[0];
      m_strCurrAttrType = item[1];
      m_strCurrValueType = item[2];
      m_strCurrValueRegion = item[3];
      m_astrCurrValueList = SplitValues(item[4]);
      m_strCurrDefaultValue = item[5];
    }
  } catch (const CCLObjectException&) {
    // Leaves the sheet without pages and both page pointers null, which is why OnInitDialog and
    // FitPage test them.
    return;
  }
  kdr::LibraryResources scope;
  m_pPPGeneral = new CPPAttributeGeneral;
  m_pPPValue = new CPPAttributeValue;
  AddPage(m_pPPGeneral);
  AddPage(m_pPPValue);
}

CPSAttribute::~CPSAttribute() {
  delete m_pPPGeneral;
  delete m_pPPValue;
}

int CPSAttribute::DoModal() {
  kdr::LibraryResources scope;
  return CPropertySheetEx::DoModal();
}

bool CPSAttribute::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  bool result;
  {
    kdr::LibraryResources scope;
    result = CPropertySheetEx::OnInitDialog();
  }
  if (m_pPPGeneral && m_pPPGeneral->IsWindowCreated()) m_pPPGeneral->InitializeFromSheet();
  // Runs after the base class initialization, since it depends on sizes such as the one the value
  // page records in its OnCreate.
  FitPage();
  return result;
}

void CPSAttribute::FitPage() {
  std::vector<QSize> sizes;
  if (m_pPPGeneral) sizes.push_back(m_pPPGeneral->CreatedSize());
  if (m_pPPValue) sizes.push_back(m_pPPValue->CreatedSize());
  kdr::fitSheetToPages(*this, sizes);
}

// The attribute may keep its own name, also in different case: "Color" can become "COLOR". A name
// that another attribute has in any case is refused. For a new attribute the manager's current
// name is empty, so only the loop decides.
bool CPSAttribute::IsAttributeValid() const {
  if (m_strCurrAttribute.empty()) return false;
  const CCLObjectManager& manager = *m_pCLObjectManager;
  if (platform::text::equalsNoCase(m_strCurrAttribute, manager.GetCurrentAttribute())) return true;
  for (unsigned i = 0; i < manager.GetCountOfAttribute(); ++i)
    if (platform::text::equalsNoCase(m_strCurrAttribute, manager.GetAttribute(i))) return false;
  return true;
}

void CPSAttribute::UpdateAttribute() {
  StringArray item{m_strCurrAttribute,  m_strCurrAttrType,              m_strCurrValueType,
                   m_strCurrValueRegion, JoinValues(m_astrCurrValueList), m_strCurrDefaultValue};
  m_pCLObjectManager->UpdateCurrentAttributeItem(item);
}

// Turns the manager's refusal into a return value, so that a page can skip its base OnOK; other
// exceptions pass through.
bool CPSAttribute::ConfirmAttribute() {
  try {
    UpdateAttribute();
  } catch (const CCLObjectException&) {
    return false;
  }
  return true;
}
