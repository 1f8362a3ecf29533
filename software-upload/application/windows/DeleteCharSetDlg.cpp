/*
 * Fills the list with character-set names on opening and, on confirmation, walks the instrument's
 * table again to find the entries behind the selected names. The list carries names alone, so OnOK
 * looks the ids up afresh by index through readEntry and hands each match to DeleteCharSet. The
 * first failing call there closes the dialog with Cancel; deletions made before it are not undone.
 */
#include "software-upload/application/windows/DeleteCharSetDlg.h"

#include "maker/loadix107/Loadix107.h"
#include "platform/ui/MessageBoxType.h"

namespace {

struct TableEntry {
  unsigned char id = 0;
  char name[19] = {};
};

// Puts a terminator into the last byte, so a name filling all 19 bytes is cut to 18 and can be
// compared as a C string.
short readEntry(unsigned short index, TableEntry& entry) {
  const short code = loadix107::BMM_GetChrMngTabItem(index, entry.id, entry.name);
  entry.name[sizeof entry.name - 1] = '\0';
  return code;
}

}  // namespace

CDeleteCharSetDlg::CDeleteCharSetDlg(QWidget* parent)
    : CDeletionDialog({IDD, "删除字体", "字体:", IDC_CHARSETS, IDC_DELETE, IDC_CANCEL}, parent, nullptr) {}

bool CDeleteCharSetDlg::OnInitDialog() {
  CDeletionDialog::OnInitDialog();
  std::vector<std::pair<unsigned char, std::string>> table;
  // A reading cut short was reported (or cancelled by the user): nothing is offered.
  if (ReadFromInstrument([&table](upload::CUploadEngine& engine) { return engine.ReadCharSetTable(table); }) != 0) {
    EndAtInit(platform::ui::IDCANCEL);
    return true;
  }
  for (const auto& [id, name] : table)
    if (id > 1) AddEntry(name);
  return true;
}

bool CDeleteCharSetDlg::DeleteCharSet(unsigned char id) {
  bool used = false;
  if (loadix107::TXT_CharSetUsed(id, used) != loadix107::RC_OK) return false;
  if (used) {
    // Languages are deleted by slot, not by character set, so each of the three slots is compared
    // with the id. This comes before the deletion of the set itself.
    for (unsigned char slot = 0; slot < 3; ++slot) {
      unsigned char charSet = 0;
      if (loadix107::TXT_GetCharSet(slot, charSet) != loadix107::RC_OK || charSet != id) continue;
      if (const short code = loadix107::TXT_DeleteLang(slot); code != loadix107::RC_OK) {
        loadix107::COM_ChkError(code, "TXT_DeleteLang");
        return false;
      }
    }
  }
  if (const short code = loadix107::BMM_DeleteCharSet(id, true, false); code != loadix107::RC_OK) {
    loadix107::COM_ChkError(code, "BMM_DeleteCharSet");
    return false;
  }
  return true;
}

void CDeleteCharSetDlg::OnOK() {
  const std::vector<std::string> selected = SelectedEntries();
  loadix107::BMM_CHARSET_STAT statistics;
  if (selected.empty() || loadix107::BMM_GetCharSetsStat(statistics) != loadix107::RC_OK) {
    EndDialog(platform::ui::IDCANCEL);
    return;
  }
  for (const std::string& name : selected) {
    unsigned short index = 0;
    // The walk goes on after a match, since several entries may share the name. With 5 entries,
    // deleting index 2 leaves 4 and index 2 is read again; if the count stayed at 5, index moves
    // on to 3, so the loop still ends.
    while (index < statistics.entries) {
      TableEntry entry;
      if (readEntry(index, entry) != loadix107::RC_OK) {
        EndDialog(platform::ui::IDCANCEL);
        return;
      }
      if (name != entry.name) {
        ++index;
        continue;
      }
      const std::uint16_t before = statistics.entries;
      if (!DeleteCharSet(entry.id) || loadix107::BMM_GetCharSetsStat(statistics) != loadix107::RC_OK) {
        EndDialog(platform::ui::IDCANCEL);
        return;
      }
      // A table that closed the gap holds the next entry at this index.
      if (statistics.entries >= before) ++index;
    }
  }
  EndDialog(platform::ui::IDOK);
}
