#pragma once
// COstraAold: the serial driver of the instruments that speak the older ASCII command set
// (instrument "Vint600/800"): one code list, one set of fixpoints and one of measurements
// moved whole ("RCV/CODES", "SND/COORDS", "ERASE/OBSERV" …), and four output-format slots
// read with "CONF/FORM/%d" and filled with "SND/FORM/%d". Code lists travel as Tesk code
// records. All its queries and data lines run timed.
//
// OstraAold.cpp: identification, waking, the start of a flow, the format listing and the
// tree. OstraAoldTransfer.cpp: dispatch, receives, sends, delete and the end of a flow.

#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/InstrumentLists.h"
#include "data-exchange/drivers/OstraA.h"
#include "data-exchange/drivers/TransferDialogs.h"

#include <functional>
#include <string>
#include <vector>

namespace drivers {

class COstraAold : public COstraA {
 public:
  explicit COstraAold(DriverHost host, TransferDialogs* dialogs = nullptr, OstraEWindows* windows = nullptr);
  ~COstraAold() override;

  int InsertTree(DriverTree* tree, TreeItem instrumentItem) override;
  int RefreshTree(int portOpen, int unused) override;
  int Transfer(const std::string& source, int sourceData, const std::string& target, int targetData, TreeItem item,
               int moveFlag) override;
  int Delete(const std::string& path, TreeItem item) override;
  int OnTransferDone(void* context, int aborted) override;
  int IdentifyInstrument() override;
  int CheckInstrumentType() override { return 1; }
  int PrepareInstrument(int unused) override;
  int SelectFormat() override;
  int IsUntimed() override { return 0; }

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
  void SetUnattended(int formatMode, const std::string& formatName);
  void SetConverter(CodeListConverter* converter) { converter_ = converter; }
  const std::vector<FormatEntry>& formats() const { return formats_; }

 protected:
  int ListFormats();
  int InsertCodeListNode(TreeItem instrument);
  int InsertJobNodes(TreeItem instrument);
  int FillFormatNodes(TreeItem instrument);

 private:
  int DriveDone();
  std::string InstrumentNodeText() const;
  int ReceivePart(int partTextId, const std::string& target, int targetData);
  int PrepareJobReceive(int partTextId, std::string* target, int targetData);
  // Sends the file, first converted into a temporary Tesk file when convert is given.
  int SendTesk(const std::string& source, const std::function<int(const std::string&)>& convert, int kindTextId,
               const char* part, const char* startCommand);

  TransferDialogs* dialogs_;
  CodeListConverter* converter_;
  TreeItem instrumentNode_ = kNoItem;
  std::vector<FormatEntry> formats_;
  std::string formatName_;
  std::string sendTemporary_;
  std::string receiveTemporary_;
  std::string receiveTarget_;
};

}  // namespace drivers
