/*
 * Adds a list of stored templates to the File Open dialog and keeps the name picked there. The
 * list is filled once the dialog is set up, follows the file type, and is read when the file name
 * is accepted.
 */
#include "coordinate-editor/program/MirelBrowseDlg.h"

#include "coordinate-editor/program/TemplateComboBox.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr unsigned kTemplateFilter = 3;
}

// The list starts hidden as a child of the dialog; BuildTemplate later moves it into the custom
// area and shows it.
CMirelBrowseDlg::CMirelBrowseDlg(unsigned templateId, bool openFileDialog, const void* instance,
                                 const QString& defaultExt, const QString& fileName, unsigned flags,
                                 const QString& filter, QWidget* parent)
    : CCustomFileDialog(templateId, openFileDialog, instance, defaultExt, fileName, flags, filter, parent),
      m_pTemplateList(new CTemplateComboBox(this)) {
  m_pTemplateList->hide();
}

CMirelBrowseDlg::~CMirelBrowseDlg() = default;

void CMirelBrowseDlg::BuildTemplate() {
  auto* layout = new QHBoxLayout(CustomArea());
  m_pLabel = new QLabel(QStringLiteral("Templet:"), CustomArea());
  layout->addWidget(m_pLabel);
  m_pTemplateList->setParent(CustomArea());
  layout->addWidget(m_pTemplateList, 1);
  m_pTemplateList->show();
}

bool CMirelBrowseDlg::OnInitDialog() {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  CCustomFileDialog::OnInitDialog();
  // Brings the list in line with the file type selected at the start, before the user changes it.
  OnTypeChange();
  return true;
}

void CMirelBrowseDlg::OnTypeChange() {
  const bool templates = m_ofn.nFilterIndex == kTemplateFilter;
  m_pTemplateList->setEnabled(templates);
  // The label is null until BuildTemplate has run.
  if (m_pLabel) m_pLabel->setEnabled(templates);
}

void CMirelBrowseDlg::OnInitDone() { m_pTemplateList->FillTemplates(); }

// Anything but 0 from the base class means the name was refused; the template kept earlier then
// stays.
int CMirelBrowseDlg::OnFileNameOK() {
  const int refused = CCustomFileDialog::OnFileNameOK();
  if (refused == 0) {
    const std::optional<std::string> name = m_pTemplateList->GetSelectedTemplateName();
    m_szTemplate = name ? *name : std::string();
  }
  return refused;
}
