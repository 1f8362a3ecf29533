/*
 * Asks the user in modal dialogs for the file name, format, job or list entry of a transfer. Each
 * question fills the fields of a dialog on the stack, runs it and reads the result back from the
 * same fields; anything but OK gives nullopt. The dialogs receive pointers to lists instead of
 * copies, which holds because the lists stay alive until DoModal has returned. The two single-list
 * uploads differ only in the list they pass to chooseItem.
 */
#include "data-exchange/application/dialogs/ProgramTransferDialogs.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

namespace {

// A text the driver shows (UTF-8: an instrument's file name, a prompt) as the dialog shows it;
// a PC folder is shown as the disk's name reads (shownFileName).
QString shownText(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The file name the user typed, as a PC file name (UTF-8, as the disk holds it).
std::string pcFileName(const QString& typed) { return typed.toUtf8().toStdString(); }

}  // namespace

std::optional<std::string> ProgramTransferDialogs::download(const std::string& source, const std::string& folder,
                                                            const std::string& proposal) {
  CDataDnLoadDlg dialog(parent_);
  dialog.m_source = shownText(source);
  dialog.m_target = platform::text::shownFileName(folder);
  // m_fileName carries the proposal in and the user's name out, so an unchanged proposal comes
  // back as the answer.
  dialog.m_fileName = shownText(proposal);
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return pcFileName(dialog.m_fileName);
}

std::optional<drivers::FormatDownload> ProgramTransferDialogs::downloadWithFormat(
    const std::string& source, const std::string& folder, const std::string& proposal, int partTextId,
    const std::vector<drivers::FormatEntry>& formats, int currentSlot) {
  CDataFmtDnLoadDlg dialog(parent_);
  dialog.m_source = shownText(source);
  dialog.m_target = platform::text::shownFileName(folder);
  dialog.m_fileName = shownText(proposal);
  dialog.m_formats = &formats;
  // m_format works in both directions: it holds the current slot when the dialog opens and the
  // chosen slot after OK.
  dialog.m_format = currentSlot;
  dialog.m_dataKind = partTextId;
  dialog.m_formatLabel = shownText(drivers::textUtf8(340));
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  // Both values are read only after OK; a cancelled dialog drops an edited name together with the
  // slot.
  return drivers::FormatDownload{pcFileName(dialog.m_fileName), dialog.m_format};
}

// Here the file name is settled before the question. It is passed in for display with m_nameFixed
// set and is not read back, so the slot is the whole answer.
std::optional<int> ProgramTransferDialogs::formatForNamedFile(const std::string& source, const std::string& file,
                                                              const std::string& fileName, int partTextId,
                                                              const std::vector<drivers::FormatEntry>& formats,
                                                              int currentSlot) {
  CDataFmtDnLoadDlg dialog(parent_);
  dialog.m_source = shownText(source);
  dialog.m_target = shownText(file);
  dialog.m_fileName = platform::text::shownFileName(fileName);
  dialog.m_nameFixed = true;
  dialog.m_formats = &formats;
  dialog.m_format = currentSlot;
  dialog.m_dataKind = partTextId;
  dialog.m_formatLabel = shownText(drivers::textUtf8(340));
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return dialog.m_format;
}

std::optional<int> ProgramTransferDialogs::upload(const std::string& sourceLine, const std::string& targetLine,
                                                  const std::string& prompt,
                                                  const std::vector<drivers::ListedItem>& items, int current) {
  // A local copy of the list is enough, since chooseItem is finished with its dialog before it
  // returns.
  std::vector<drivers::CodeListEntry> entries;
  // Only name and number are taken from an item; the third field is set to 0.
  for (const drivers::ListedItem& item : items) entries.push_back({item.name, item.number, 0});
  return chooseItem(sourceLine, targetLine, prompt, nullptr, &entries, current);
}

std::optional<int> ProgramTransferDialogs::uploadFormat(const std::string& sourceLine, const std::string& targetLine,
                                                        const std::string& prompt,
                                                        const std::vector<drivers::FormatEntry>& formats, int current) {
  // The counterpart of upload: the format slots are passed and the code list pointer is null.
  return chooseItem(sourceLine, targetLine, prompt, &formats, nullptr, current);
}

// Callers pass exactly one of formats and codeLists and leave the other null. The result is the
// number the dialog holds in m_number, which need not be a position in the list.
std::optional<int> ProgramTransferDialogs::chooseItem(const std::string& sourceLine, const std::string& targetLine,
                                                      const std::string& prompt,
                                                      const std::vector<drivers::FormatEntry>* formats,
                                                      const std::vector<drivers::CodeListEntry>* codeLists,
                                                      int current) {
  CDataUploadDlg dialog(parent_);
  dialog.m_source = shownText(sourceLine);
  dialog.m_target = shownText(targetLine);
  dialog.m_label = shownText(prompt);
  dialog.m_formats = formats;
  dialog.m_codeLists = codeLists;
  dialog.m_number = current;
  // OK alone is not enough: a negative number means that nothing was chosen. If current is -1 and
  // m_number is still -1 after OK, the result is nullopt, while 0 is a valid choice.
  if (dialog.DoModal() != platform::ui::IDOK || dialog.m_number < 0) return std::nullopt;
  return dialog.m_number;
}

// Asks for two choices in one dialog, so a cancel drops both. The job and the slot start from the
// caller's preselection and are returned as the dialog leaves them.
std::optional<drivers::JobUpload> ProgramTransferDialogs::uploadWithFormat(
    const std::string& sourceLine, const std::string& targetLine, const std::vector<drivers::JobEntry>& jobs,
    const std::vector<drivers::FormatEntry>& formats, int currentJob, int formatPreselection) {
  CDataFmtUploadDlg dialog(parent_);
  dialog.m_source = shownText(sourceLine);
  dialog.m_target = shownText(targetLine);
  dialog.m_jobs = &jobs;
  dialog.m_formats = &formats;
  dialog.m_job = currentJob;
  dialog.m_format = formatPreselection;
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return drivers::JobUpload{dialog.m_job, dialog.m_format};
}
