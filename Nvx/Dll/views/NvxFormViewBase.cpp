/*
 * Turns dialog template bytes into child controls and keeps them in a map by id. Both ways in meet
 * in CreateControls: the resource variant only looks up the bytes and passes them on.
 */
#include "Nvx/Dll/views/NvxFormViewBase.h"

#include "platform/ui/Window.h"
#include "platform/ui/winapi/ResourceModule.h"

CFormView::CFormView(UINT nIDTemplate, QWidget* parent) : platform::ui::View(parent), m_nIDTemplate(nIDTemplate) {}

CFormView::~CFormView() = default;

BOOL CFormView::CreateControls(const DLGTEMPLATE* dialogTemplate, DWORD length) {
  // Entries of an earlier template go first, so old and new ids cannot mix.
  m_controls.clear();
  if (!NvxCreateDlgTemplateControls(dialogTemplate, length, this, m_controls, &m_form)) return FALSE;
  // The controls answer their ids as windows too (GetDlgCtrlID), as a dialog's do.
  for (const auto& [id, control] : m_controls.all())
    if (control) platform::ui::SetDlgCtrlID(platform::ui::windowHandle(control), id);
  return TRUE;
}

BOOL CFormView::CreateControlsFromResource() {
  HINSTANCE module = platform::ui::AfxGetResourceHandle();
  const std::vector<std::uint8_t>* bytes =
      module ? module->findResource(platform::ui::ResourceType::Dialog, m_nIDTemplate) : nullptr;
  // The bytes are about to be read as a DLGTEMPLATE, so anything shorter than that header is
  // refused before the cast.
  if (!bytes || bytes->size() < sizeof(DLGTEMPLATE)) return FALSE;
  return CreateControls(reinterpret_cast<const DLGTEMPLATE*>(bytes->data()), static_cast<DWORD>(bytes->size()));
}
