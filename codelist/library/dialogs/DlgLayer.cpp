/*
 * Shows the current layer's name in one edit and hands the confirmed text back to the object
 * manager. BuildTemplate makes the controls and OnInitDialog fills them; each later text change
 * calls EnableOkButton, with OnEnableOk deciding whether the name may be confirmed. OnOK trims and
 * converts the text just as OnEnableOk does, so the name that was checked is the name that is
 * stored.
 */
#include "codelist/library/dialogs/DlgLayer.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "platform/text/Gbk.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr unsigned IDS_NEW_LAYER = 61476;
constexpr unsigned IDS_LAYER_ATTRIBUTE = 61477;

}  // namespace

CDlgLayer::CDlgLayer(CCLObjectManager& manager, QWidget* parent) : CDialogEx(IDD, parent), m_pCLObjectManager(&manager) {}

CDlgLayer::CDlgLayer(QWidget* parent) : CDialogEx(IDD, parent) {}

int CDlgLayer::DoModal() {
  kdr::LibraryResources scope;
  return CDialogEx::DoModal();
}

void CDlgLayer::BuildTemplate() {
  setWindowTitle(QStringLiteral("Layer Name:"));
  auto* layout = new QGridLayout(TemplateArea());
  auto* name = new QLineEdit(TemplateArea());
  layout->addWidget(new QLabel(QStringLiteral("Layer Name:"), TemplateArea()), 0, 0);
  layout->addWidget(name, 0, 1);
  SetControl(IDC_LAYER_NAME, name);
  OkButton()->setText(QStringLiteral("Confirm"));
}

bool CDlgLayer::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CDialogEx::OnInitDialog();
  if (!m_pCLObjectManager) return false;
  CCLObjectManager& manager = *m_pCLObjectManager;
  m_pEditLayerName =
      AddPicEdit(IDC_LAYER_NAME, QString::fromStdString(manager.GetDefVals().m_LayerNameLength.GetWidthText()), 0);
  if (m_pEditLayerName) {
    // Set before textChanged is connected, so the prefilled name does not run OnChangeLayerName.
    // The EnableOkButton call below sets the button's first state.
    m_pEditLayerName->setText(kdr::widgetText(manager.GetCurrentLayer()));
    connect(m_pEditLayerName, &QLineEdit::textChanged, this, [this] { OnChangeLayerName(); });
  }
  const QString caption = kdr::libraryText(manager.GetCurrentLayer().empty() ? IDS_NEW_LAYER : IDS_LAYER_ATTRIBUTE);
  if (!caption.isEmpty()) setWindowTitle(caption);
  EnableOkButton();
  return true;
}

bool CDlgLayer::OnEnableOk() {
  if (!m_pEditLayerName || !m_pCLObjectManager) return CDialogEx::OnEnableOk();
  const CCLObjectManager& manager = *m_pCLObjectManager;
  const std::string name = kdr::trimBlanks(kdr::engineText(m_pEditLayerName->text()));
  if (name.empty()) return false;
  // Must come before the scan, which would otherwise meet the current layer itself and refuse it.
  // With the current layer "Walls", typing "WALLS" passes here.
  if (platform::text::equalsNoCase(name, manager.GetCurrentLayer())) return true;
  for (unsigned i = 0; i < manager.GetCountOfLayer(); ++i)
    if (platform::text::equalsNoCase(name, manager.GetLayer(i))) return false;
  return CDialogEx::OnEnableOk();
}

void CDlgLayer::OnOK() {
  if (!m_pEditLayerName || !m_pCLObjectManager) return;
  const std::string name = kdr::trimBlanks(kdr::engineText(m_pEditLayerName->text()));
  if (name.empty()) return;
  // An exact comparison, unlike those in OnEnableOk: changing "Walls" to "WALLS" still reaches
  // UpdateCurrentLayer, while an unchanged name closes the dialog without touching the model.
  if (name != m_pCLObjectManager->GetCurrentLayer()) {
    try {
      m_pCLObjectManager->UpdateCurrentLayer(name);
    } catch (const CCLObjectException&) {
      return;
    }
  }
  CDialogEx::OnOK();
}
