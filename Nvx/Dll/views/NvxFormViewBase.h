#pragma once
// CFormView: the framework's form view, a view whose controls come from a dialog template
// (made by the dialog framework's one template builder) and are found by id.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/View.h"

class NVX_API CFormView : public platform::ui::View {
 public:
  explicit CFormView(UINT nIDTemplate, QWidget* parent = nullptr);
  ~CFormView() override;

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // Makes the template's controls in the view, each with its id on its window; FALSE (and
  // no control) for a damaged template.
  BOOL CreateControls(const DLGTEMPLATE* dialogTemplate, DWORD length);
  // Makes the controls of the template m_nIDTemplate of the current resource module.
  BOOL CreateControlsFromResource();
  QWidget* GetDlgItem(int id) const { return m_controls.find(id); }
  platform::ui::ControlMap& Controls() { return m_controls; }
  const NVX_DLG_FORM& Form() const { return m_form; }

 private:
  UINT m_nIDTemplate;
  platform::ui::ControlMap m_controls;
  NVX_DLG_FORM m_form;
};
