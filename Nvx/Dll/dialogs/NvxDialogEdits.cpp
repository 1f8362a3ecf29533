// The switched edits a dialog or page attaches to its edit controls by id.
#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

// An id attached earlier returns its existing edit, ignoring the kind and readOnly passed now.
// Null means there is no host window or subclassing failed; nothing is stored then, so a later
// call can try again.
CNvxEditSwitched* CNvxDialogExtensions::AddEdit(UINT id, eEditType kind, BOOL readOnly) {
  if (auto found = m_mapEdits.find(id); found != m_mapEdits.end()) return found->second.get();
  auto edit = std::make_unique<CNvxEditSwitched>(static_cast<CNvxEditSwitched::eType>(kind));
  if (!m_pHostWnd || !edit->SubclassDlgItem(id, m_pHostWnd)) return nullptr;
  if (readOnly) edit->SetReadOnlyMode(TRUE);
  return (m_mapEdits[id] = std::move(edit)).get();
}

CNvxEditSwitched* CNvxDialogExtensions::AddEdit(UINT id, long minimum, long maximum, BOOL readOnly) {
  CNvxEditSwitched* edit = AddEdit(id, eEditLong, readOnly);
  // The range also applies to an edit found from an earlier call, so repeating the call changes
  // its limits.
  if (edit) edit->GetEditInteger().SetRange(minimum, maximum);
  return edit;
}

CNvxEditSwitched* CNvxDialogExtensions::AddEdit(UINT id, double minimum, double maximum, BOOL readOnly) {
  CNvxEditSwitched* edit = AddEdit(id, eEditDouble, readOnly);
  if (edit) edit->GetEditFloating().SetRange(minimum, maximum);
  return edit;
}

CNvxEditSwitched& CNvxDialogExtensions::Edit(UINT id) {
  if (auto found = m_mapEdits.find(id); found != m_mapEdits.end()) return *found->second;
  // Unknown ids share one edit attached to no control, so callers always get a valid reference,
  // but what they set there shows nowhere.
  if (!m_pEditNone) m_pEditNone = std::make_unique<CNvxEditSwitched>();
  return *m_pEditNone;
}
