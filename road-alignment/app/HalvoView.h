#pragma once
// CHalvoView: the terminal view. Opens and closes the record link, chooses the direction
// and the kind of data, lists the records received (left) and holds the lines to send
// (right), loaded from a file and checked line by line. Received records stay savable as
// their kind whatever becomes of the line, until they are saved or emptied.

#include "platform/ui/ControlMap.h"
#include "road-alignment/app/TablesView.h"
#include "road-alignment/engine/RecordLink.h"
#include "road-alignment/engine/SendLines.h"

#include <optional>
#include <string>
#include <vector>

namespace halvo {

class CHalvoView : public TablesView {
  Q_OBJECT

 public:
  CHalvoView(RecordLink& link, QWidget* parent = nullptr);
  ~CHalvoView() override;

  void OnInitialUpdate() override;
  QWidget* GetDlgItem(int id) const { return controls_.find(id); }

  // The received records and the lines to send, as GBK bytes.
  std::vector<std::string> receivedRecords() const;
  std::vector<std::string> sendLines() const;
  // Records received since they were last saved or emptied.
  bool HasUnsavedRecords() const;

  void OnOpenClose();
  void OnSendDirection();
  void OnReceiveDirection();
  void OnKindChange();
  void OnStartUpload();
  void OnClear();
  void OnBrowse();
  void OnSaveReceived();

  // From the link, on the window thread.
  void AppendReceivedLine(const std::string& record);
  void OnLinkLost(const std::string& error);

 protected:
  // File Print prints the received records.
  std::vector<PrintedTable> printedTables(const std::function<bool()>& goOn) const override;

 private:
  void buildControls();
  void enable(std::initializer_list<int> ids, bool enabled);
  void fillKinds(std::initializer_list<DataKind> kinds);
  std::optional<DataKind> selectedKind() const;
  void showClosed();
  // The kind list with the records' kind alone while records are held, else empty.
  void keepKindOfReceivedRecords();

  // File Open and Save do what the view's "浏览..." and "保存" do, while those are enabled.
  void addFileCommand(int command, int button, void (CHalvoView::*run)());

  RecordLink& link_;
  platform::ui::ControlMap controls_;
  bool unsavedRecords_ = false;
};

}  // namespace halvo
