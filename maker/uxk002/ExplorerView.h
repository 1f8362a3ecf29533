#pragma once
// CExplorerView: a splitter with a left pane and several right panes of which one is shown
// at a time. Panes() names how to make them (before Create); the explorer owns them, gives
// them its document and updates them initially with itself.

#include "maker/uxk002/UavClient.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

class QSplitter;
class QStackedWidget;

class CExplorerView : public platform::ui::View, public CUavClient {
  Q_OBJECT

 public:
  using PaneFactory = std::function<platform::ui::View*()>;

  explicit CExplorerView(QWidget* parent = nullptr);

  void Panes(PaneFactory left, std::vector<PaneFactory> right);
  // Makes the panes; false when no panes were named or one of them could not be made.
  bool Create();
  bool IsCreated() const { return left_ != nullptr; }

  platform::ui::View* GetLeftPane() const { return left_; }
  // The right pane shown.
  platform::ui::View* GetRightPane() const;
  platform::ui::View* GetRightActivePane() const { return GetRightPane(); }
  platform::ui::View* GetRightView(int index, int row = 0) const;
  int GetRightViewCount() const { return static_cast<int>(right_.size()); }
  // Shows pane (one of the right panes); false when it is none of them.
  bool SetRightPane(platform::ui::View* pane);
  QSplitter* Splitter() const { return splitter_; }

  void OnInitialUpdate() override;

 private:
  PaneFactory leftFactory_;
  std::vector<PaneFactory> rightFactories_;
  QSplitter* splitter_ = nullptr;
  QStackedWidget* rightStack_ = nullptr;
  platform::ui::View* left_ = nullptr;
  std::vector<platform::ui::View*> right_;
};
