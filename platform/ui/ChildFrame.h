#pragma once
// The frame of one view inside a multiple-document main frame. Closing the last view of a
// document asks to save it and then closes the document.

#include "platform/ui/CommandTarget.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace platform::ui {

class DocTemplate;
class View;

class ChildFrame : public QMdiSubWindow, public CommandTarget {
  Q_OBJECT

 public:
  ChildFrame();
  void SetView(View* view, DocTemplate* docTemplate);
  View* GetActiveView() const { return view_; }
  virtual void OnUpdateFrameTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPointer<View> view_;
  DocTemplate* template_ = nullptr;
};

}  // namespace platform::ui
