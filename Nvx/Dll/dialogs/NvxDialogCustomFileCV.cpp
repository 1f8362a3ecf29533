/*
 * Adds field validation to the customised file dialog: the name field becomes a checked edit, and
 * OK depends on whether that field, the file dialog's hooked controls or the current child dialog
 * still hold an empty required field. OnInitDialogCustomFile attaches the controls, then
 * OnPostInitDialog looks for the first empty one. Later edits, child switches and child messages
 * refresh the empty state and end in EnableOkButton, whose verdict comes from OnEnableOkButton.
 * Questions about focus, emptiness and validity go to the container first and reach the child only
 * when the container has no objection.
 */
#include "Nvx/Dll/dialogs/NvxDialogCustomFileCV.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "platform/ui/Window.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QCoreApplication>

#include <functional>
#include <utility>

#include <cstdio>
#include <vector>

IMPLEMENT_DYNAMIC(CNvxDialogCustomFileCV, CNvxDialogCustomFile)

namespace ui = platform::ui;

namespace {

constexpr UINT kMaximumFilesTextId = 26091;

// An application event filter: presses on a disabled button, which the button never sees.
class DisabledButtonPress : public QObject {
 public:
  DisabledButtonPress(const QObject* button, std::function<void()> pressed)
      : m_button(button), m_pressed(std::move(pressed)) {
    // Qt runs application filters before a widget's own, so the press is seen here even if a
    // filter on the button swallows it. QObject's destructor takes the filter out again.
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress && watched == m_button) {
      auto* button = static_cast<QWidget*>(watched);
      if (!button->isEnabled() && button->isVisible()) m_pressed();
    }
    // The event always travels on; the watch only reports it.
    return false;
  }

 private:
  const QObject* m_button;
  std::function<void()> m_pressed;
};
constexpr UINT kNameCharsPerFile = 260;

CString maximumFilesText(int maximum) {
  CString format;
  NvxSetResourceHandle(NvxGetNvxResourceHandle());
  NvxLoadString(NvxGetNvxResourceHandle(), kMaximumFilesTextId, format);
  NvxRestoreResourceHandle();
  // The 16 spare bytes cover a %d grown to the 11 characters of the longest negative int, plus the
  // terminator.
  std::vector<char> text(format.size() + 16);
  std::snprintf(text.data(), text.size(), format.c_str(), maximum);
  return text.data();
}

}  // namespace

// The container base receives the address of m_fileDialogWnd before that member is constructed, so
// its constructor may keep the pointer but not use the window.
CNvxDialogCustomFileCV::CNvxDialogCustomFileCV(BOOL openFileDialog, const char* defaultExtension,
                                               const char* fileName, DWORD flags, const char* filter, QWidget* parent)
    : CNvxDialogCustomFile(openFileDialog, defaultExtension, fileName, flags, filter, parent),
      CNvxInputControlContainer(&m_fileDialogWnd) {}

// The watch calls back into this object and therefore goes first; the edit lets go of its window
// before the container drops its hooks.
CNvxDialogCustomFileCV::~CNvxDialogCustomFileCV() {
  m_pDisabledOkWatch.reset();
  m_edit.UnsubclassWindow();
  UnhookAllDlgCtrls();
}

void CNvxDialogCustomFileCV::AllowMultiSelect(int maximum) {
  CNvxDialogCustomFile::AllowMultiSelect(maximum);
  // Goes by MaxFiles() because the base class limits the value: -1 becomes 4096 files, hence 4096
  // * 260 = 1064960 characters.
  m_edit.SetMaxChars(static_cast<UINT>(MaxFiles()) * kNameCharsPerFile);
}

BOOL CNvxDialogCustomFileCV::OnInitDialogCustomFile() {
  CNvxDialogCustomFile::OnInitDialogCustomFile();
  // When the dialog is initialised again, the hooks of the earlier run go before new ones are set.
  if (m_bContainerHooked) UnhookAllDlgCtrls();
  else m_bContainerHooked = TRUE;
  QWidget* fileDialog = FileDialog();
  if (!fileDialog) return TRUE;
  if (QLineEdit* name = FileNameEdit()) {
    // SubclassDlgItem finds the field by its control id, so the id must be set first.
    ui::SetDlgCtrlID(ui::windowHandle(name), static_cast<int>(IDC_FILE_NAME));
    m_edit.SubclassDlgItem(IDC_FILE_NAME, fileDialog);
    m_edit.SetContainer(&m_fileDialogWnd);
    m_edit.SetEmptyAllowed(FALSE);
    m_edit.SetMaxChars(static_cast<UINT>(MaxFiles()) * kNameCharsPerFile);
  }
  if (!m_fileDialogWnd.GetSafeHwnd()) m_fileDialogWnd.SubclassWindow(ui::windowHandle(fileDialog));
  HookContainer();
  m_pDisabledOkWatch = std::make_unique<DisabledButtonPress>(FileDialogOkButton(), [this] { OnDisabledOkButtonClicked(IDOK); });
  // A validating child dialog reports its empty fields to the window around it.
  if (QWidget* area = ChildArea())
    ui::setMessageHandler(ui::windowHandle(area), WM_NVX_INPUT_CONTROL_EMPTY_CHANGED, [this](WPARAM, LPARAM) {
      // OnEnableOkButton relies on HasEmptyFields, so the state is refreshed before OK is weighed.
      RecheckEmptyFields();
      EnableOkButton();
      return LRESULT(0);
    });
  return TRUE;
}

void CNvxDialogCustomFileCV::OnPostInitDialog() {
  if (m_bHookAllDlgCtrls) HookAllDlgCtrls(nullptr);
  unsigned long errorId = 0;
  // The search includes the child dialog, so an empty field there keeps OK disabled from the
  // start.
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
  EnableOkButton();
  if (m_bTabToContainer && HasEmptyFields())
    if (CWnd* empty = GetFirstEmptyDlgItem(errorId); empty && empty->widget()) empty->widget()->setFocus();
}

// Null when no exchange id is set or the current child is not a CNvxDialogCV; such children take
// no part in validation.
CNvxDialogCV* CNvxDialogCustomFileCV::ValidatingChild() const {
  if (ExchangeId() == static_cast<UINT>(-1)) return nullptr;
  return dynamic_cast<CNvxDialogCV*>(CurrentChildDialog());
}

BOOL CNvxDialogCustomFileCV::SwitchChildDialog(UINT number, BOOL byId) {
  if (!CNvxDialogCustomFile::SwitchChildDialog(number, byId)) return FALSE;
  unsigned long errorId = 0;
  // The new child may bring empty fields or take the last one away; a failed switch leaves the
  // state as it was.
  SetHasEmptyFields(GetFirstEmptyDlgItem(errorId) ? 1 : 0);
  EnableOkButton();
  return TRUE;
}

int CNvxDialogCustomFileCV::FocusIsBlocked() {
  if (CNvxInputControlContainer::FocusIsBlocked()) return 1;
  // Before the window exists the child is not asked and focus counts as free.
  if (!IsWindowCreated()) return 0;
  CNvxDialogCV* child = ValidatingChild();
  return child ? child->FocusIsBlocked() : 0;
}

CWnd* CNvxDialogCustomFileCV::GetFirstEmptyDlgItem(unsigned long& errorId) {
  if (CWnd* empty = CNvxInputControlContainer::GetFirstEmptyDlgItem(errorId)) return empty;
  CNvxDialogCV* child = ValidatingChild();
  return child ? child->GetFirstEmptyDlgItem(errorId) : nullptr;
}

int CNvxDialogCustomFileCV::OnDlgItemGainFocus(HWND control) {
  if (!CNvxInputControlContainer::OnDlgItemGainFocus(control)) return 0;
  CNvxDialogCV* child = ValidatingChild();
  return child ? child->OnDlgItemGainFocus(control) : 1;
}

CWnd* CNvxDialogCustomFileCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  if (CWnd* invalid = CNvxInputControlContainer::ValidateAllDlgCtrls(mode, command, errorId, message)) return invalid;
  if (CNvxDialogCV* child = ValidatingChild()) return child->ValidateAllDlgCtrls(mode, command, errorId, message);
  if (!State().specification.empty() && MaxFiles() > 1 && FileDialog() &&
      FileDialog()->mode() == platform::ui::FileDialog::Mode::OpenMany) {
    // The rows chosen count by themselves: the field holds only so many characters.
    if (FileDialog()->namesInField() > static_cast<std::size_t>(MaxFiles())) {
      // With a maximum of 3, four names give this message with the name field as the invalid
      // control, while three pass.
      message = maximumFilesText(MaxFiles());
      return &m_edit;
    }
  }
  return nullptr;
}

void CNvxDialogCustomFileCV::OnEmptyFieldsChanged(int) { EnableOkButton(); }

// Empty fields refuse OK in both modes; quiet only suppresses the text and the focus move, so a
// check made during typing does not pull the focus away.
BOOL CNvxDialogCustomFileCV::OnEnableOkButton(BOOL quiet) {
  if (!HasEmptyFields()) return OnChildDialogEnableOk(quiet);
  unsigned long errorId = 0;
  if (!quiet)
    if (CWnd* empty = GetFirstEmptyDlgItem(errorId)) {
      ShowTextAt(empty->GetSafeHwnd(), NvxFieldMustNotBeEmptyText());
      if (QWidget* widget = empty->widget()) widget->setFocus(Qt::OtherFocusReason);
    }
  return FALSE;
}

BOOL CNvxDialogCustomFileCV::CanAcceptOk() { return ValidateCommand(IDOK) ? FALSE : TRUE; }

void CNvxDialogCustomFileCV::OnDisabledOkButtonClicked(UINT) {
  CString text;
  const HWND current = GetWndTopmostFocus();
  // The focused control explains itself first: 1 means empty and takes the standard text, another
  // non-zero state keeps the text the control wrote, and 0 falls back to the first empty field
  // through OnEnableOkButton.
  const LRESULT state = current && ui::IsWindow(current)
                            ? ui::SendMessage(current, WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(&text), 0)
                            : 0;
  if (state == 1) text = NvxFieldMustNotBeEmptyText();
  if (state != 0) ShowTextAt(current, text);
  else OnEnableOkButton(FALSE);
}

void CNvxDialogCustomFileCV::OnEditChanged() {
  RecheckEmptyFields();
  EnableOkButton();
}

void CNvxDialogCustomFileCV::ShowTextAt(HWND window, const CString& text) {
  QWidget* widget = ui::widgetFromHandle(window);
  if (!widget) return;
  // The text hangs from the lower left corner: a field 24 high at (100, 200) shows it at (100,
  // 224).
  const QPoint corner = widget->mapToGlobal(QPoint(0, widget->height()));
  ShowToolTipLeftTop(text, corner.x(), corner.y(), kValidationTextMs);
}

void CNvxDialogCustomFileCV::OnShowValidationText(HWND window, UINT, unsigned long, CString* message) {
  if (message && !message->empty()) ShowTextAt(window, *message);
}

void CNvxDialogCustomFileCV::OnHideValidationText() { HideTooltip(); }
