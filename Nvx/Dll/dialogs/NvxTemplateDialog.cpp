/*
 * Makes a dialog window out of template bytes held in memory. CreateIndirect measures and copies
 * the bytes, CreateFromTemplate reads the header, sets the window's kind and calls Create, and
 * BuildTemplate makes the controls from the stored copy. The dialog's messages pass through m_wnd
 * into the virtual WindowProc, and push button clicks are sent there as WM_COMMAND. m_bWindow is
 * set at the end of a successful build and cleared by DestroyDialogWindow, after which the object
 * can be created again.
 */
#include "Nvx/Dll/dialogs/NvxTemplateDialog.h"

#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"

#include <QPushButton>

namespace {

constexpr DWORD kWsChild = 0x40000000;
constexpr DWORD kWsVisible = 0x10000000;
constexpr WORD kButtonClicked = 0;  // BN_CLICKED

}  // namespace

CNvxTemplateDialog::CNvxTemplateDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {
  // The template brings its own buttons; the framework's button row stays hidden.
  if (QWidget* row = OkButton()->parentWidget(); row && row != this) row->hide();
  // From here on the window's messages reach WindowProc by way of m_wnd.
  m_wnd.SubclassWindow(platform::ui::windowHandle(this));
}

CNvxTemplateDialog::~CNvxTemplateDialog() = default;

HWND CNvxTemplateDialog::GetSafeHwnd() const { return m_wnd.GetSafeHwnd(); }

BOOL CNvxTemplateDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, DWORD length, QWidget* parent,
                                        HINSTANCE module) {
  const DWORD size = CNvxDlgTemplate::GetTemplateSize(dialogTemplate, length);
  if (!size) return FALSE;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dialogTemplate);
  // The padding after the last item may lie past the length: it is zeros in the copy.
  std::vector<std::uint8_t> copy(size, 0);
  // Copies no more than either length allows: with a size of 104 and a length of 102, 102 bytes
  // are copied and two stay zero.
  std::copy(bytes, bytes + std::min<DWORD>(size, length), copy.begin());
  return CreateFromTemplate(copy, parent, module);
}

BOOL CNvxTemplateDialog::CreateFromTemplate(const std::vector<std::uint8_t>& bytes, QWidget* parent,
                                            HINSTANCE module) {
  // An existing window goes first, while its controls are still there for the WM_DESTROY handling.
  if (m_bWindow) DestroyDialogWindow();
  // The member copy must stay valid, because BuildTemplate reads the template again from it.
  m_template = bytes;
  m_hTemplateModule = module;
  NVX_DLG_LAYOUT layout;
  if (!CNvxDlgTemplate::ReadTemplate(reinterpret_cast<const DLGTEMPLATE*>(m_template.data()),
                                     static_cast<DWORD>(m_template.size()), layout))
    return FALSE;
  m_dwTemplateStyle = layout.style;
  m_dwTemplateHelpId = layout.helpId;
  // A child window lives inside its parent; a top-level dialog is a window owned by it.
  const Qt::WindowFlags kind = (m_dwTemplateStyle & kWsChild) && parent ? Qt::Widget : Qt::Dialog;
  if (parent) setParent(parent, kind);
  else setWindowFlags(kind);
  // A child window sits where its template says, not centred in its parent.
  if (kind == Qt::Widget)
    move(NvxMapDialogRect(QRect(layout.x, layout.y, 0, 0), NvxDialogBaseUnits(font())).topLeft());
  if (!Create(templateId(), parent)) return FALSE;
  // Applied after Create so that it has the last word on visibility; for a top-level dialog the
  // template's visible bit is not looked at.
  if ((m_dwTemplateStyle & kWsChild) && !(m_dwTemplateStyle & kWsVisible)) hide();
  return TRUE;
}

void CNvxTemplateDialog::BuildTemplate() {
  // Controls of an earlier build are only scheduled for deletion and may still be children. They
  // are therefore in the list taken below and are not adopted a second time.
  DeleteTemplateControls();
  TemplateArea()->hide();
  if (m_template.empty()) return;
  // The builder's widgets are the direct children that were not there before it ran.
  const QObjectList before = children();
  platform::ui::ControlMap made;
  NVX_DLG_FORM form;
  if (!NvxCreateDlgTemplateControls(reinterpret_cast<const DLGTEMPLATE*>(m_template.data()),
                                    static_cast<DWORD>(m_template.size()), this, made, &form))
    return;
  for (QObject* object : children())
    if (auto* child = qobject_cast<QWidget*>(object); child && !before.contains(object)) m_controls.emplace_back(child);
  for (const auto& [controlId, widget] : made.all()) {
    if (!widget) continue;
    const auto id = controlId;
    SetControl(id, widget);
    platform::ui::SetDlgCtrlID(platform::ui::windowHandle(widget), id);
    if (auto* button = qobject_cast<QPushButton*>(widget.data())) {
      QObject::connect(button, &QPushButton::clicked, this, [this, id, button] {
        // The id fills the low word and the notification code the high word, so a button with the
        // id IDOK makes WindowProc call accept(). SendMessage returns only after the command has
        // been handled.
        platform::ui::SendMessage(GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), kButtonClicked),
                                  reinterpret_cast<LPARAM>(platform::ui::windowHandle(button)));
      });
    }
  }
  if (!form.caption.isEmpty()) setWindowTitle(form.caption);
  resize(form.size);
  m_bWindow = TRUE;
}

// Deletion waits for the event loop, so each control is hidden at once and its id set to 0; a
// lookup by id then finds the new control, not the dying one. Controls already destroyed elsewhere
// are null here and skipped.
void CNvxTemplateDialog::DeleteTemplateControls() {
  for (const auto& control : m_controls)
    if (control) {
      control->hide();
      platform::ui::SetDlgCtrlID(platform::ui::windowHandle(control), 0);
      control->deleteLater();
    }
  m_controls.clear();
}

void CNvxTemplateDialog::DestroyDialogWindow() {
  // A second call, or one without a finished build, sends no WM_DESTROY.
  if (!m_bWindow) return;
  platform::ui::SendMessage(GetSafeHwnd(), WM_DESTROY, 0, 0);
  m_bWindow = FALSE;
  hide();
  DeleteTemplateControls();
}

LRESULT CNvxTemplateDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == kButtonClicked) {
    if (LOWORD(wParam) == platform::ui::IDOK) {
      accept();
      return 0;
    }
    if (LOWORD(wParam) == platform::ui::IDCANCEL) {
      reject();
      return 0;
    }
  }
  // Pass calls the CWnd implementation directly; going through the virtual WindowProc of m_wnd
  // would lead straight back here.
  return m_wnd.Pass(message, wParam, lParam);
}

LRESULT CNvxTemplateDialog::Default() { return m_wnd.PassCurrent(); }
