/*
 * Keeps table_ as the link between the shown names and the instrument's language slots:
 * OnInitDialog fills it from one reading, and OnOK searches it for each selected name to get the
 * slot to delete. A slot value of 255 marks an entry as empty after filling and as used up after a
 * deletion. OnOK does not read the names again, so it relies on the table as it stood at opening.
 */
#include "software-upload/application/windows/DeleteLanguageDlg.h"

#include "software-upload/engine/UploadTexts.h"
#include "maker/loadix107/Loadix107.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/MessageBoxType.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kNothingToDelete = 61260;
constexpr unsigned kCaption = 61261;
}  // namespace

CDeleteLanguageDlg::CDeleteLanguageDlg(QWidget* parent)
    : CDeletionDialog({IDD, "删除语言", "语言：", IDC_LANGUAGES, IDC_DELETE, IDC_CANCEL}, parent, nullptr) {}

bool CDeleteLanguageDlg::OnInitDialog() {
  CDeletionDialog::OnInitDialog();
  std::array<std::string, 3> names;
  // A reading cut short was reported (or cancelled by the user): the instrument's languages
  // are unknown, which is not the same as none to delete.
  if (ReadFromInstrument([&names](upload::CUploadEngine& engine) { return engine.ReadLanguageNames(names); }) != 0) {
    EndAtInit(platform::ui::IDCANCEL);
    return true;
  }
  for (unsigned char slot = 0; slot < table_.size(); ++slot) {
    LanguageSlot& entry = table_[slot];
    entry = LanguageSlot();
    if (names[slot].empty()) continue;
    entry.slot = slot;
    // Copies at most 19 bytes; the reset above zeroed the array, so its last byte stays the
    // terminator. The list gets this same cut text, so a longer name still matches in OnOK.
    std::memcpy(entry.name, names[slot].data(), std::min(names[slot].size(), sizeof entry.name - 1));
  }
  for (std::size_t slot = 1; slot < table_.size(); ++slot)
    if (table_[slot].slot != 255) AddEntry(table_[slot].name);
  // Counts list rows, not filled table entries, because slot 0 may hold a language that is not
  // offered.
  if (List()->count() == 0) {
    fenlo::showMessage(kNothingToDelete, kCaption, platform::prompt::Icon::Warning);
    EndAtInit(platform::ui::IDCANCEL);
  }
  return true;
}

void CDeleteLanguageDlg::OnOK() {
  for (const std::string& entry : SelectedEntries()) {
    for (std::size_t slot = 1; slot < table_.size(); ++slot) {
      LanguageSlot& language = table_[slot];
      if (language.slot == 255 || entry != language.name) continue;
      const short code = loadix107::TXT_DeleteLang(language.slot);
      if (code != loadix107::RC_OK) {
        loadix107::COM_ChkError(code, "TXT_DeleteLang");
        EndDialog(platform::ui::IDCANCEL);
        return;
      }
      // Two slots of the same name: the next entry takes the other slot.
      language.slot = 255;
      break;
    }
  }
  EndDialog(platform::ui::IDOK);
}
