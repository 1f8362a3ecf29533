#pragma once
// What a driver reaches outside itself, as small interfaces: the sink its messages go to
// (the host drains it on its own thread), the asker behind which the option dialogs sit,
// the progress port, and the explorer tree. None of them needs a window.

#include "data-exchange/drivers/TreeItemData.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace drivers {

// Window messages of the drivers (WM_USER + n).
inline constexpr unsigned WM_TRANSFER_RECEIVED = 0x401;
inline constexpr unsigned WM_TRANSFER_ACTIVATE = 0x402;
inline constexpr unsigned WM_TRANSFER_TIMEOUT = 0x403;
inline constexpr unsigned WM_TRANSFER_SENT = 0x404;
inline constexpr unsigned WM_SEND_ACTIVATE = 0x405;
inline constexpr unsigned WM_TRANSFER_ITEM = 0x408;
inline constexpr unsigned WM_DELETE_ITEM = 0x409;
inline constexpr unsigned WM_DELETE_ACTIVATE = 0x40a;
inline constexpr unsigned WM_DRIVE_BUSY = 0x40b;
inline constexpr unsigned WM_DRIVE_DONE = 0x40c;

enum class MessageTarget { MainFrame, Progress, DeleteDialog };

// What a file-service dialog shows of the item in hand (WM_TRANSFER_ITEM, WM_DELETE_ITEM):
// a copy of the worker's record texts taken when the message is posted, so the dialog
// never reads a record the worker is changing.
struct ItemTexts {
  std::string source;
  std::string targetFolder;
  int kindTextId = 0;
};

struct DriverMessage {
  unsigned id = 0;
  long long wParam = 0;
  long long lParam = 0;
  MessageTarget to = MessageTarget::MainFrame;
  std::string port;  // the driver's port, so the host finds the driver
  ItemTexts item;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void post(const DriverMessage& message) = 0;
};

// A sink the host drains on its own thread.
class MessageQueue : public MessageSink {
 public:
  void post(const DriverMessage& message) override;
  std::vector<DriverMessage> drain();

 private:
  std::mutex mutex_;
  std::vector<DriverMessage> messages_;
};

// The option dialogs, one call each; nullopt is Cancel.
class AskerPort {
 public:
  virtual ~AskerPort() = default;
  // CEnterName: prompt, title (empty: none), proposal, names the new one must not repeat.
  virtual std::optional<std::string> enterName(const std::string& prompt, const std::string& title,
                                               const std::string& proposal,
                                               const std::vector<std::string>& existing) = 0;
  // COverwriteAppend: the dialog's result (32772 Overwrite), nullopt for Cancel.
  virtual std::optional<int> overwriteAppend(const std::string& question) = 0;
};

// The block-counting progress dialog and the initiating-communication dialog. All texts are
// shown texts (UTF-8): the instrument's side of a source or target converted from code page
// 936 by the driver, the PC's side the path as it stands on the disk.
class ProgressPort {
 public:
  virtual ~ProgressPort() = default;
  virtual void show(const std::string& caption, const std::string& kind, const std::string& source,
                    const std::string& target, int start) = 0;
  virtual void update(int count) = 0;
  virtual void close() = 0;
  virtual void hideInitDialog() = 0;
};

using TreeItem = int;  // 0: no item
inline constexpr TreeItem kNoItem = 0;

class DriverTree {
 public:
  virtual ~DriverTree() = default;
  virtual TreeItem insertItem(TreeItem parent, const std::string& text, int image) = 0;
  virtual TreeItemData itemData(TreeItem item) const = 0;
  virtual void setItemData(TreeItem item, TreeItemData value) = 0;
  virtual void setItemText(TreeItem item, const std::string& text) = 0;
  virtual std::vector<TreeItem> children(TreeItem item) const = 0;
  virtual void deleteItem(TreeItem item) = 0;
  virtual void collapse(TreeItem item) = 0;
  // For drivers that merge listings into the tree: a node's text and parent, and an insert
  // after a sibling (kNoItem: as the first child). The defaults suit trees that keep no
  // order of their own.
  virtual std::string itemText(TreeItem) const { return {}; }
  virtual TreeItem parent(TreeItem) const { return kNoItem; }
  virtual TreeItem insertItemAfter(TreeItem parent, TreeItem, const std::string& text, int image) {
    return insertItem(parent, text, image);
  }
};

// The tree in memory, for tests and for hosts without a window.
class MemoryTree : public DriverTree {
 public:
  TreeItem insertItem(TreeItem parent, const std::string& text, int image) override;
  TreeItemData itemData(TreeItem item) const override;
  void setItemData(TreeItem item, TreeItemData value) override;
  void setItemText(TreeItem item, const std::string& text) override;
  std::vector<TreeItem> children(TreeItem item) const override;
  void deleteItem(TreeItem item) override;
  void collapse(TreeItem item) override;
  std::string itemText(TreeItem item) const override { return text(item); }
  TreeItem parent(TreeItem item) const override;
  TreeItem insertItemAfter(TreeItem parent, TreeItem after, const std::string& text, int image) override;
  std::string text(TreeItem item) const;
  int image(TreeItem item) const;

 private:
  struct Node {
    TreeItem parent = kNoItem;
    std::string text;
    int image = 0;
    TreeItemData data = 0;
  };
  std::map<TreeItem, Node> nodes_;
  std::map<TreeItem, std::vector<TreeItem>> children_;  // in sibling order
  TreeItem next_ = 1;
};

}  // namespace drivers
