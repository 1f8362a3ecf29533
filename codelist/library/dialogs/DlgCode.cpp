/*
 * Runs a dialog that copies the manager's current code into picture edits and a type list, judges
 * the entries while they change, and writes them back on OK. OnInitDialog fills the controls from
 * the manager and the template's default values; after that the widgets hold the pending state and
 * the manager keeps the old values until OnOK. OnEnableOk compares both to decide whether OK is
 * available, and walks the manager's layers to do so. OnSelChangeObjecttype ties the short cut to
 * the object type, since the Point type goes without one. Texts are compared as trimmed engine
 * text, not as widget text.
 */
#include "codelist/library/dialogs/DlgCode.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "maker/uxk002/MessageBox.h"
#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned IDS_CODE_ATTRIBUTE = 61474;
constexpr unsigned IDS_NEW_CODE = 61475;
constexpr unsigned IDS_CHANGE_SECTION = 61462;
constexpr unsigned IDS_NO_HOT_KEYS = 61481;
constexpr int kNumericKind = 2;

std::string trimmed(const QString& text) { return kdr::trimBlanks(kdr::engineText(text)); }

}  // namespace

CDlgCode::CDlgCode(CCLObjectManager& manager, QWidget* parent) : CDialogEx(IDD, parent), m_pCLObjectManager(&manager) {}

// Leaves the manager null: OnInitDialog then returns false, and the enable, selection and OK
// handlers return early.
CDlgCode::CDlgCode(QWidget* parent) : CDialogEx(IDD, parent) {}

int CDlgCode::DoModal() {
  // The scope lasts for the whole modal run, so handlers that load library strings while the
  // dialog is open find the resources current.
  kdr::LibraryResources scope;
  return CDialogEx::DoModal();
}

void CDlgCode::BuildTemplate() {
  setWindowTitle(QStringLiteral("Code attribute"));
  auto* layout = new QGridLayout(TemplateArea());
  auto* codeId = new QLineEdit(TemplateArea());
  m_pComboObjectType = new QComboBox(TemplateArea());
  auto* shortCut = new QLineEdit(TemplateArea());
  auto* description = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Code"), TemplateArea()), 0, 0);
  layout->addWidget(codeId, 0, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Type："), TemplateArea()), 1, 0);
  layout->addWidget(m_pComboObjectType, 1, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("Hot keys："), TemplateArea()), 2, 0);
  layout->addWidget(shortCut, 2, 1);
  layout->addWidget(new QLabel(QString::fromUtf8("About："), TemplateArea()), 3, 0);
  layout->addWidget(description, 3, 1);
  SetControl(IDC_CODE_ID, codeId);
  SetControl(IDC_OBJECT_TYPE, m_pComboObjectType);
  SetControl(IDC_SHORT_CUT, shortCut);
  SetControl(IDC_DESCRIPTION, description);
  // Qt emits activated for a user's choice only, so SelectObjectType can set the index from code
  // without starting the Point question again.
  connect(m_pComboObjectType, &QComboBox::activated, this, [this] { OnSelChangeObjecttype(); });
  OkButton()->setText(QStringLiteral("Confirm"));
}

// Gives an empty text when the template's allowed values have no Point entry.
std::string CDlgCode::PointText() const {
  std::string text;
  if (!m_pCLObjectManager->GetDefVals().m_CodeObjectType.GetAllowedValueText(CKDRDefaultValues::Point, text))
    return {};
  return kdr::trimBlanks(text);
}

void CDlgCode::SelectObjectType(const std::string& type) {
  // The match ignores case and takes the first entry that begins with type. Without a match
  // findText gives -1, which leaves the combo box with no selection.
  m_pComboObjectType->setCurrentIndex(m_pComboObjectType->findText(kdr::widgetText(type), Qt::MatchStartsWith));
}

bool CDlgCode::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // A null edit means the control does not exist; the other methods test for that before they use
  // one.
  m_pEditCodeId = m_pEditDescription = m_pEditShortCut = nullptr;
  if (!m_pCLObjectManager) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  const CKDRDefaultValues& values = manager.GetDefVals();
  CDialogEx::OnInitDialog();
  AllowEmptyField(IDC_DESCRIPTION, true);

  m_pEditCodeId = AddPicEdit(IDC_CODE_ID, QString::fromStdString(values.m_CodeIdLength.GetWidthText()), 0);
  if (m_pEditCodeId) m_pEditCodeId->setText(kdr::widgetText(manager.GetCurrentCode()));
  m_pEditDescription =
      AddPicEdit(IDC_DESCRIPTION, QString::fromStdString(values.m_CodeDescriptionMaxLength.GetWidthText()), 0);
  if (m_pEditDescription) {
    m_pEditDescription->setText(kdr::widgetText(manager.GetCurrentCodeName()));
    m_pEditDescription->setEnabled(values.m_CodeDescriptionOn.GetValue() != 0);
  }

  m_pComboObjectType->setEnabled(values.m_CodeObjectTypeOn.GetValue() != 0);
  m_pComboObjectType->clear();
  std::vector<std::string> types;
  values.m_CodeObjectType.GetAllowedTexts(types);
  for (const auto& type : types) m_pComboObjectType->addItem(kdr::widgetText(type));
  SelectObjectType(manager.GetCurrentCodeObjectType());

  m_pEditShortCut = AddPicEdit(IDC_SHORT_CUT, kNumericKind, 0.0, 99.0, 0);
  if (m_pEditShortCut) {
    m_pEditShortCut->setText(kdr::widgetText(manager.GetCurrentCodeShortCut()));
    const unsigned templateId = values.GetCurrTemplateID();
    // The range includes both ends: with Point selected, template 2000 or 2998 disables the short
    // cut, while 1999 or 2999 leaves it to the template's own switch.
    const bool pointUnderOldTemplate =
        trimmed(m_pComboObjectType->currentText()) == PointText() && templateId >= 2000 && templateId <= 2998;
    m_pEditShortCut->setEnabled(values.m_CodeShortCutOn.GetValue() != 0 && !pointUnderOldTemplate);
  }

  // An empty current code marks the dialog as creating a code rather than editing one.
  const QString caption = kdr::libraryText(manager.GetCurrentCode().empty() ? IDS_NEW_CODE : IDS_CODE_ATTRIBUTE);
  if (!caption.isEmpty()) setWindowTitle(caption);
  EnableOkButton();
  return true;
}

bool CDlgCode::OnEnableOk() {
  if (!m_pCLObjectManager) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  if (m_pEditShortCut) {
    // Normalized first, so that the comparison and the uniqueness query use the form OnOK will
    // store. The code's own unchanged short cut passes without the query.
    const std::string shortCut = kdr::normalizeShortCut(trimmed(m_pEditShortCut->text()));
    if (shortCut != manager.GetCurrentCodeShortCut() && !manager.IsCodeShortCutUnique(shortCut, nullptr)) return false;
  }
  if (!m_pEditCodeId) return true;
  const std::string codeId = trimmed(m_pEditCodeId->text());
  if (codeId.empty()) return false;
  // The code's own id must pass before the scans below, which would find it in the current layer.
  // Changing only case, such as "ab1" to "AB1", is therefore allowed.
  if (platform::text::equalsNoCase(codeId, manager.GetCurrentCode())) return true;
  for (unsigned i = 0; i < manager.GetCountOfCode(); ++i)
    if (platform::text::equalsNoCase(codeId, manager.GetCode(i))) return false;
  // GetCode lists the codes of the current layer only, so searching the others means switching the
  // manager's layer. The name is kept here and set again after the loop, whether or not a
  // duplicate was found; leaving from inside the loop would strand the manager in another layer.
  const std::string current = manager.GetCurrentLayer();
  bool taken = false;
  for (unsigned j = 0; j < manager.GetCountOfLayer() && !taken; ++j) {
    const std::string layer = manager.GetLayer(j);
    if (platform::text::equalsNoCase(layer, current)) continue;
    manager.SetCurrentLayer(layer);
    for (unsigned i = 0; i < manager.GetCountOfCode() && !taken; ++i)
      taken = platform::text::equalsNoCase(codeId, manager.GetCode(i));
  }
  manager.SetCurrentLayer(current);
  return !taken;
}

void CDlgCode::OnSelChangeObjecttype() {
  if (!m_pCLObjectManager) return;
  const std::string selected = trimmed(m_pComboObjectType->currentText());
  const CKDRDefaultValues& values = m_pCLObjectManager->GetDefVals();
  // Point clears and disables the short cut. The question appears only if there is text to lose;
  // with an empty edit the change goes straight through.
  if (selected == PointText()) {
    const QString caption = kdr::libraryText(IDS_CHANGE_SECTION);
    const QString text = kdr::libraryText(IDS_NO_HOT_KEYS);
    bool keep = false;
    if (m_pEditShortCut && !m_pEditShortCut->text().trimmed().isEmpty()) {
      // OK deletes the short cut: Enter keeps it.
      TERRAK_QUESTION(kDeleteShortCut, "Kdr", "IDS_NO_HOT_KEYS (code dialog)", OkCancel, Cancel, System);
      CMessageBox box(kdr::KEY_DELETE_SHORT_CUT_WARNING);
      // Any answer other than OK, closing the box included, counts as keeping the short cut.
      keep = box.Show(this, kDeleteShortCut, text, caption, platform::ui::MB_ICONEXCLAMATION) != platform::ui::IDOK;
    }
    if (keep) {
      // Falls back to the type stored in the manager, not to the one shown just before this
      // choice.
      SelectObjectType(m_pCLObjectManager->GetCurrentCodeObjectType());
    } else if (m_pEditShortCut) {
      m_pEditShortCut->setText(QString());
      m_pEditShortCut->setEnabled(false);
    }
  } else if (m_pEditShortCut) {
    m_pEditShortCut->setEnabled(values.m_CodeShortCutOn.GetValue() != 0);
  }
  EnableOkButton();
}

// An id equal to the current one in any case skips both the existence and the length test. The
// limits count engine bytes, so a Chinese character uses two of them in GBK.
bool CDlgCode::WouldRefuse(const std::string& codeId, const std::string& description) const {
  CCLObjectManager& manager = *m_pCLObjectManager;
  const bool ownId = platform::text::equalsNoCase(codeId, manager.GetCurrentCode());
  if (!ownId && (manager.IsCodeAvailable(codeId) || !kdr::fitsStoredField(codeId, kdr::kStoredCodeBytes)))
    return true;
  return !kdr::fitsStoredField(description, kdr::kStoredNameBytes);
}

void CDlgCode::OnOK() {
  if (!m_pCLObjectManager || !m_pEditCodeId || !m_pEditDescription) return;
  std::string codeId = trimmed(m_pEditCodeId->text());
  if (codeId.empty()) return;
  std::string description = trimmed(m_pEditDescription->text());
  // Without a short cut edit the stored value is written back unchanged.
  std::string shortCut =
      m_pEditShortCut ? kdr::normalizeShortCut(trimmed(m_pEditShortCut->text())) : m_pCLObjectManager->GetCurrentCodeShortCut();
  std::string objectType = kdr::engineText(m_pComboObjectType->currentText());
  // The updates below take effect one by one and nothing here rolls them back, so foreseeable
  // refusals must be caught before the first.
  if (WouldRefuse(codeId, description)) return;
  try {
    m_pCLObjectManager->UpdateCurrentCode(codeId);
    m_pCLObjectManager->UpdateCurrentCodeName(description);
    m_pCLObjectManager->UpdateCurrentCodeShortCut(shortCut);
    m_pCLObjectManager->UpdateCurrentCodeObjectType(objectType);
  } catch (const CCLObjectException&) {
    // Returning before the base class's OnOK keeps the dialog open.
    return;
  }
  CDialogEx::OnOK();
}
