#pragma once
// CArvelnew: the driver of the digital levels of the newer series (instrument "Levra"). One
// serial port reaches two stores: the internal memory (code lists, jobs, output formats)
// through the newer ASCII command set, exactly as COstraAnew does, and the memory card
// through the file service of the remote-command protocol library, with the protocol
// drivers' workers (OstraE.h) on the card-only path rule.
//
// The two never hold the port together: before every file-service use the serial handle is
// closed, then the library is initialised and a connection opened; both end with the
// operation. The command set opens the port again the next time it wakes the instrument.
//
// Arvelnew.cpp: opening, identification, waking, the connection, the sub-tree and its
// refreshes. ArvelnewTransfer.cpp: dispatch, the card's transfers, rename, new folder,
// delete and the end of a worker.

#include "data-exchange/drivers/Arvel.h"
#include "data-exchange/drivers/OstraAnew.h"
#include "data-exchange/drivers/OstraE.h"

#include <string>
#include <vector>

namespace drivers {

class CArvelnew : public COstraAnew, public FileServiceClient {
 public:
  // windows: the initiating-communication, card progress and delete dialogs (CProgressArvel,
  // CDeleteArvel); none shows nothing.
  explicit CArvelnew(DriverHost host, TransferDialogs* dialogs = nullptr, OstraEWindows* windows = nullptr);
  ~CArvelnew() override;

  int Open(const std::string& portName, SETTINGS& settings) override;
  int InsertTree(DriverTree* tree, TreeItem portNode) override;
  int RefreshTree(int afterOperation, int notUsed) override;
  int Transfer(const std::string& source, int sourceData, const std::string& target, int targetData, TreeItem item,
               int moveFlag) override;
  int Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) override;
  int CreateFolder(const std::string& path, TreeItem item) override;
  int Delete(const std::string& path, TreeItem item) override;
  int OnTransferDone(void* context, int aborted) override;
  int IdentifyInstrument() override;
  int PrepareInstrument(int notUsed) override;

  virtual int RefreshCard(int afterOperation, int recurse);
  virtual int DeleteOnCard(const std::string& path, TreeItem item);
  virtual int UploadToCard(const std::string& source, int sourceData, const std::string& target, int targetData);
  virtual int DownloadFromCard(const std::string& source, int sourceData, const std::string& target, int targetData);

  int OpenProtocol();
  int CloseProtocol();
  int CheckMedium();
  int CheckCardPresent();
  // The library's part of CheckCardPresent (no window touched): 0 when the instrument did not
  // answer, else m_cardPresent says whether a card is in.
  int ProbeCard();
  // The tree's card node shows that no card is in.
  void ShowCardAbsent();
  int RefreshFolder(const std::string& dir, TreeItem node, int recurse);

  void PostItem(unsigned id, long long wParam, long long lParam, MessageTarget to, const TransferInfo& info) override;
  AskerPort* asker() const override { return host_.asker; }

  int portIndex() const { return m_portIndex; }
  int baudIndex() const { return m_baudIndex; }
  bool cardPresent() const { return m_cardPresent.load() != 0; }
  TreeItem cardNode() const { return m_cardNode; }
  TreeItem internalNode() const { return m_internalNode; }
  bool skipListRefresh() const { return m_skipListRefresh != 0; }
  int direction() const { return m_direction; }

 protected:
  bool LogsDataLines() const override { return false; }
  void BeforeReceiveStart() override { m_skipListRefresh = 1; }
  // Formats numbered other than 1 with a nonzero fourth field, in list order.
  std::vector<FormatEntry> JobPartFormats() const override;

 private:
  // "Memory Card" below parent (1131 with a card; 1024 and the marker without one).
  TreeItem InsertCardNode(TreeItem parent);
  // The second component of a tree path is "Memory Card".
  static bool OnCard(const std::string& path);
  int EraseJob(const JobEntry& job, std::uint32_t observWaitMs, bool announceSecondHalf = false);
  int EraseListedJobs();
  int DeleteAllData();
  int StartCardWorker(TransferInfo& info, platform::fs::RunOutcome (*work)(TransferInfo&), unsigned endMessage);
  void FillCardInfo(TransferInfo& info, const std::string& readPath, const std::string& targetName, int kindTextId,
                    int moveFlag);
  void RemoveSentTemporary();

  int m_portIndex = -1;
  int m_baudIndex = -1;
  std::atomic<int> m_cardPresent{0};
  // Between an OpenProtocol that worked and its CloseProtocol: the connection and the start
  // of the library this driver made, which only it ends (never a connection or a start of
  // another driver's).
  std::atomic<bool> m_protocolOpen{false};
  TreeItem m_cardNode = kNoItem;
  TreeItem m_internalNode = kNoItem;
  TreeItem m_portNode = kNoItem;
  int m_skipListRefresh = 0;
  TransferInfo m_cardContext;
  TransferInfo m_deleteContext;
  std::string m_sentTemporary;  // an interchange file converted for a card upload
};

}  // namespace drivers
