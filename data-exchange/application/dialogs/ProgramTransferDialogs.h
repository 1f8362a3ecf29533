#pragma once
// The ASCII command drivers' option dialogs (drivers::TransferDialogs) on the program's
// modal dialogs: CDataDnLoadDlg, CDataFmtDnLoadDlg, CDataUploadDlg (code lists or format
// slots), CDataFmtUploadDlg. Asked on the GUI thread (the drivers ask them while a queued
// job starts). Texts and PC names cross as UTF-8, list names as the instrument's code page
// 936 (drivers/TransferDialogs.h): each is taken by the conversion named for it.

#include "data-exchange/drivers/TransferDialogs.h"

#include <QPointer>

class QWidget;

class ProgramTransferDialogs : public drivers::TransferDialogs {
 public:
  explicit ProgramTransferDialogs(QWidget* parent) : parent_(parent) {}

  std::optional<std::string> download(const std::string& source, const std::string& folder,
                                      const std::string& proposal) override;
  std::optional<drivers::FormatDownload> downloadWithFormat(const std::string& source, const std::string& folder,
                                                            const std::string& proposal, int partTextId,
                                                            const std::vector<drivers::FormatEntry>& formats,
                                                            int currentSlot) override;
  std::optional<int> formatForNamedFile(const std::string& source, const std::string& file, const std::string& fileName,
                                        int partTextId, const std::vector<drivers::FormatEntry>& formats,
                                        int currentSlot) override;
  std::optional<int> upload(const std::string& sourceLine, const std::string& targetLine, const std::string& prompt,
                            const std::vector<drivers::ListedItem>& items, int current) override;
  std::optional<int> uploadFormat(const std::string& sourceLine, const std::string& targetLine,
                                  const std::string& prompt, const std::vector<drivers::FormatEntry>& formats,
                                  int current) override;
  std::optional<drivers::JobUpload> uploadWithFormat(const std::string& sourceLine, const std::string& targetLine,
                                                     const std::vector<drivers::JobEntry>& jobs,
                                                     const std::vector<drivers::FormatEntry>& formats,
                                                     int currentJob, int formatPreselection) override;

 private:
  // CDataUploadDlg over the format slots (formats) or else the code lists.
  std::optional<int> chooseItem(const std::string& sourceLine, const std::string& targetLine,
                                const std::string& prompt, const std::vector<drivers::FormatEntry>* formats,
                                const std::vector<drivers::CodeListEntry>* codeLists, int current);

  QPointer<QWidget> parent_;
};
