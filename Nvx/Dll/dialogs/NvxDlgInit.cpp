/*
 * Fills combo and list boxes from the dialog-init resource that shares the template's id. The
 * resource is decoded into entries first, and these are then matched to controls by id and
 * appended in record order, so the controls must already exist.
 */
#include "Nvx/Dll/dialogs/NvxDlgInit.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

#include <QComboBox>
#include <QListWidget>

void NvxApplyDlgInit(const std::vector<platform::ui::DlgInitEntry>& entries, const platform::ui::ControlMap& controls) {
  for (const platform::ui::DlgInitEntry& entry : entries) {
    QWidget* control = controls.find(static_cast<int>(entry.control));
    if (!control) continue;
    const QString text = platform::text::fromGbk(entry.text);
    if (entry.message == CB_ADDSTRING) {
      if (auto* combo = qobject_cast<QComboBox*>(control)) combo->addItem(text);
    } else if (entry.message == LB_ADDSTRING) {
      if (auto* list = qobject_cast<QListWidget*>(control)) list->addItem(text);
    }
  }
}

BOOL NvxExecuteDlgInit(HINSTANCE module, UINT nID, const platform::ui::ControlMap& controls) {
  const std::vector<std::uint8_t>* data = module ? module->findResource(platform::ui::kDlgInitResource, nID) : nullptr;
  if (!data) return TRUE;
  std::vector<platform::ui::DlgInitEntry> entries;
  // Decoding finishes before the first control is touched, so damage in the last record cannot
  // leave the boxes half filled.
  if (!platform::ui::readDlgInit(data->data(), data->size(), entries)) return FALSE;
  NvxApplyDlgInit(entries, controls);
  return TRUE;
}
