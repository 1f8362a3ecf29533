#pragma once
// COstraAnew: the serial driver of the total stations that speak the newer ASCII command
// set (instrument "OstraB/D"). It lists the instrument's code lists, jobs and output-format
// slots, shows them as a sub-tree under the port's node (refreshed in place, so unchanged
// nodes keep their handles), and receives, sends, renames and erases them.
//
// OstraAnew.cpp: identification, waking, the start of a flow, listings and the sub-tree.
// OstraAnewTransfer.cpp: dispatch, receives, sends, rename, delete and the end of a flow.
//
// Where the instrument's names come from PC file names they are checked before anything
// is sent (ItemNameFault); receives keep an existing target as it was until the data are
// complete; a refused transfer posts WM_DRIVE_DONE and returns FALSE.

#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/InstrumentLists.h"
#include "data-exchange/drivers/OstraA.h"
#include "data-exchange/drivers/TransferDialogs.h"

#include <string>
#include <vector>

namespace drivers {

class COstraAnew : public COstraA {
 public:
  explicit COstraAnew(DriverHost host, TransferDialogs* dialogs = nullptr, OstraEWindows* windows = nullptr);
  ~COstraAnew() override;

  int InsertTree(DriverTree* tree, TreeItem instrumentItem) override;
  int RefreshTree(int portOpen, int unused) override;
  int Transfer(const std::string& source, int sourceData, const std::string& target, int targetData, TreeItem item,
               int moveFlag) override;
  int Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) override;
  int Delete(const std::string& path, TreeItem item) override;
  int OnTransferDone(void* context, int aborted) override;
  int IdentifyInstrument() override;
  int PrepareInstrument(int unused) override;
  int SelectFormat() override;
  int IsUntimed() override { return 1; }

  using COstraA::ReceiveCodeList;
  using COstraA::ReceiveCoordinates;
  using COstraA::ReceiveMeasurements;
  using COstraA::SendCodeList;
  using COstraA::SendCoordinates;
  using COstraA::SendFormat;
  int ReceiveCodeList(const std::string& target, int targetData, int number);
  int ReceiveCoordinates(const std::string& target, int targetData, int number);
  int ReceiveMeasurements(const std::string& target, int targetData, int number);
  int SendCodeList(const std::string& source, int number, int kind, int category);
  int SendCoordinates(const std::string& source, int number, int kind, int category);
  int SendFormat(const std::string& source, int number, int kind, int category);

  // The import/export dialog's unattended mode: 0 ask, 1 default format, 2 named format.
  void SetUnattended(int formatMode, const std::string& formatName, int silentOverwrite);
  void SetConverter(CodeListConverter* converter) { converter_ = converter; }

  const std::vector<CodeListEntry>& codeLists() const { return codeLists_; }
  const std::vector<JobEntry>& jobs() const { return jobs_; }
  const std::vector<FormatEntry>& formats() const { return formats_; }

 protected:
  // What the level driver changes of the newer set: a receive's last step before its
  // worker starts, the formats offered for a job part.
  virtual void BeforeReceiveStart() {}
  virtual std::vector<FormatEntry> JobPartFormats() const { return formats_; }
  // The node kind a tree path ends in: its last component less a trailing number and colon
  // ("Job 2: A" gives "Job").
  static std::string NodeKind(const std::string& path);
  int DeleteCommands(const std::vector<std::string>& commands, std::uint32_t waitMs);
  int EndOperation();
  int DriveDone();
  std::string InstrumentNodeText() const;

  int ListCodeLists();
  int ListJobs();
  int ListFormats();
  int FillCodeListNodes(TreeItem instrument);
  int FillJobNodes(TreeItem instrument);
  int FillFormatNodes(TreeItem instrument);

 private:
  // The listing loop: the command, one '?' resend, then "?" per line up to 0x1A or a line
  // equal to the one before. FALSE when a line does not parse.
  template <class TakeLine>
  int List(const char* command, TakeLine takeLine);
  // Puts texts and data onto a folder's children in order: existing ones are updated,
  // missing ones inserted, left-over ones deleted. Returns the children in order.
  std::vector<TreeItem> FillChildren(TreeItem folder, const std::vector<std::string>& texts,
                                     const std::vector<TreeItemData>& data, int image);
  TreeItem EnsureFolder(TreeItem& handle, TreeItem instrument, int textId, TreeItemData data);

  int RefuseName(const std::string& name, const std::string& fault);
  int NameFromFile(const std::string& source, std::string* name);
  int PrepareCodeListReceive(std::string* target, int targetData, int number);
  int PrepareJobReceive(int partTextId, int number, std::string* target, int targetData);
  int OpenJobTarget(const std::string& target, bool afterFixpoints);
  int ReceivePart(int partTextId, const std::string& target, int targetData, int number);
  int SelectReceiveFormat(bool useDefault);
  int PrepareCodeListSend(const std::string& source, int number);
  int PrepareJobSend(const std::string& source, int number);
  int ChooseFormatSlot(const std::string& source, int* number);
  int SendNamingCommand(const char* family, const std::string& name, int number, std::uint32_t waitMs);

  TransferDialogs* dialogs_;
  CodeListConverter* converter_;
  TreeItem instrumentNode_ = kNoItem;
  std::vector<CodeListEntry> codeLists_;
  std::vector<JobEntry> jobs_;
  std::vector<FormatEntry> formats_;
  std::string formatName_;
  // The named file a job's fixpoint part went into: its measurement part is appended.
  std::string namedFixpointsTarget_;
  std::string sendTemporary_;    // a converted file to send, deleted after the send
  std::string receiveTemporary_; // a code list's received data before the import
  std::string receiveTarget_;
};

}  // namespace drivers
