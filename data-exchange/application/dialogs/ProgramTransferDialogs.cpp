#include "data-exchange/application/dialogs/ProgramTransferDialogs.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

namespace {

QString engine(const std::string& text) { return platform::text::fromGbk(text); }

}  // namespace

std::optional<std::string> ProgramTransferDialogs::download(const std::string& source, const std::string& folder,
                                                            const std::string& proposal) {
  CDataDnLoadDlg dialog(parent_);
  dialog.m_source = engine(source);
  dialog.m_target = engine(folder);
  dialog.m_fileName = engine(proposal);
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return platform::text::toGbk(dialog.m_fileName);
}

std::optional<drivers::FormatDownload> ProgramTransferDialogs::downloadWithFormat(
    const std::string& source, const std::string& folder, const std::string& proposal, int partTextId,
    const std::vector<drivers::FormatEntry>& formats, int currentSlot) {
  CDataFmtDnLoadDlg dialog(parent_);
  dialog.m_source = engine(source);
  dialog.m_target = engine(folder);
  dialog.m_fileName = engine(proposal);
  dialog.m_formats = &formats;
  dialog.m_format = currentSlot;
  dialog.m_dataKind = partTextId;
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return drivers::FormatDownload{platform::text::toGbk(dialog.m_fileName), dialog.m_format};
}

std::optional<int> ProgramTransferDialogs::upload(const std::string& sourceLine, const std::string& targetLine,
                                                  const std::string& prompt,
                                                  const std::vector<drivers::ListedItem>& items, int current) {
  std::vector<drivers::CodeListEntry> entries;
  for (const drivers::ListedItem& item : items) entries.push_back({item.name, item.number, 0});
  CDataUploadDlg dialog(parent_);
  dialog.m_source = engine(sourceLine);
  dialog.m_target = engine(targetLine);
  dialog.m_label = engine(prompt);
  dialog.m_codeLists = &entries;
  dialog.m_number = current;
  if (dialog.DoModal() != platform::ui::IDOK || dialog.m_number < 0) return std::nullopt;
  return dialog.m_number;
}

std::optional<drivers::JobUpload> ProgramTransferDialogs::uploadWithFormat(
    const std::string& sourceLine, const std::string& targetLine, const std::vector<drivers::JobEntry>& jobs,
    const std::vector<drivers::FormatEntry>& formats, int currentJob, int formatPreselection) {
  CDataFmtUploadDlg dialog(parent_);
  dialog.m_source = engine(sourceLine);
  dialog.m_target = engine(targetLine);
  dialog.m_jobs = &jobs;
  dialog.m_formats = &formats;
  dialog.m_job = currentJob;
  dialog.m_format = formatPreselection;
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return drivers::JobUpload{dialog.m_job, dialog.m_format};
}
