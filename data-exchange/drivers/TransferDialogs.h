#pragma once
// The option dialogs of a transfer between PC and an instrument of the ASCII command sets,
// one call each; nullopt is Cancel. The host puts its dialogs behind it, tests a script.
//
// What crosses: every text shown (sources, targets, prompts) and every PC folder and file
// name is UTF-8, as PC paths are; the drivers turn their own instrument texts (code page
// 936) into shown text before the call (ShownText). The lists are the drivers' own, their
// names as the instrument sends them (code page 936): the dialogs decode those.

#include "data-exchange/drivers/InstrumentLists.h"

#include <optional>
#include <string>
#include <vector>

namespace drivers {

// An item the upload dialog offers: its name and the instrument's number for it.
struct ListedItem {
  std::string name;
  int number = 0;
};

struct FormatDownload {
  std::string fileName;
  int formatSlot = 0;
};

struct JobUpload {
  int jobNumber = 0;
  int formatSlot = 0;
};

class TransferDialogs {
 public:
  virtual ~TransferDialogs() = default;
  // The download dialog: the file name as edited in the shown folder.
  virtual std::optional<std::string> download(const std::string& source, const std::string& folder,
                                              const std::string& proposal) = 0;
  // The download-with-format dialog: file name and output format slot.
  virtual std::optional<FormatDownload> downloadWithFormat(const std::string& source, const std::string& folder,
                                                           const std::string& proposal, int partTextId,
                                                           const std::vector<FormatEntry>& formats,
                                                           int currentSlot) = 0;
  // The output format of a part received into a file named already (dialog mode): the
  // download-with-format dialog showing the file's name, which the user does not change. The
  // default asks downloadWithFormat and keeps its format only.
  virtual std::optional<int> formatForNamedFile(const std::string& source, const std::string& file,
                                                const std::string& fileName, int partTextId,
                                                const std::vector<FormatEntry>& formats, int currentSlot) {
    const std::optional<FormatDownload> choice = downloadWithFormat(source, file, fileName, partTextId, formats, currentSlot);
    if (!choice) return std::nullopt;
    return choice->formatSlot;
  }
  // The upload dialog over the code lists: the number of the chosen one.
  virtual std::optional<int> upload(const std::string& sourceLine, const std::string& targetLine,
                                    const std::string& prompt, const std::vector<ListedItem>& items,
                                    int current) = 0;
  // The upload dialog over the format slots: the number of the slot to replace (the
  // standard formats 0 and 1 are never offered).
  virtual std::optional<int> uploadFormat(const std::string& sourceLine, const std::string& targetLine,
                                          const std::string& prompt, const std::vector<FormatEntry>& formats,
                                          int current) = 0;
  // The format-upload dialog: job and format (preselection 100 Tesk, 101 interchange).
  virtual std::optional<JobUpload> uploadWithFormat(const std::string& sourceLine, const std::string& targetLine,
                                                    const std::vector<JobEntry>& jobs,
                                                    const std::vector<FormatEntry>& formats, int currentJob,
                                                    int formatPreselection) = 0;
};

}  // namespace drivers
