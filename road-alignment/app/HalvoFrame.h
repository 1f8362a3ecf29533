#pragma once
// CMainFrame: Halvo's main window (850 x 650, fixed size). It owns the record link and
// shows one of two views: the terminal view or the alignment editor. Every switch shows a
// new view in its first state and closes the port; an alignment table not saved is only
// given up when the user agrees.

#include "platform/ui/MainFrame.h"
#include "road-alignment/engine/RecordLink.h"

#include <memory>

namespace halvo {

class CFixPtView;
class CHalvoView;

class CMainFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  CMainFrame();
  ~CMainFrame() override;

  RecordLink& link() { return *link_; }
  void CreateClient(platform::ui::Document* document, const std::function<platform::ui::View*()>& makeView) override;
  // Frame commands 32773 and 65535; false when the user kept an unsaved table.
  bool ShowAlignmentEditor();
  bool ShowTerminal();
  CHalvoView* terminalView() const;
  CFixPtView* alignmentEditor() const;
  void OnUpdateFrameTitle() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  class LinkEvents;
  bool mayDropCurrentView();
  bool switchTo(platform::ui::View* view);
  void buildMenus();

  std::unique_ptr<LinkEvents> events_;
  std::unique_ptr<RecordLink> link_;
};

}  // namespace halvo
