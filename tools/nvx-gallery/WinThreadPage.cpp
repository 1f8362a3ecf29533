// The page of CNvxWinThread: a thread whose window, made on the GUI thread, shows what the
// thread's own event loop reported back to it.

#include "Nvx/Dll/NvxWinThread.h"
#include "platform/process/Event.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QLabel>
#include <QThread>

namespace gallery {

namespace {

class ReportingThread : public CNvxWinThread {
 public:
  // The thread object is a member of the page and not made with new, so it must not delete itself
  // when it ends.
  ReportingThread() { m_bAutoDelete = FALSE; }
  // Null until OnCreateChildWindow has run; the page's constructor and window() both need it set.
  QLabel* label = nullptr;

 protected:
  BOOL OnCreateChildWindow(CWnd*& child) override {
    label = new QLabel;
    label->setWindowTitle(QStringLiteral("CNvxWinThread"));
    label->setMargin(16);
    label->resize(320, 120);
    label->setAutoFillBackground(true);
    child = new CWnd;
    child->SubclassWindow(platform::ui::windowHandle(label));
    return TRUE;
  }
};

class WinThreadPage : public Page {
 public:
  WinThreadPage() {
    thread_.CreateThread();
    const auto gui = reinterpret_cast<quintptr>(QThread::currentThread());
    quintptr worker = 0;
    platform::process::Event answered(true);
    thread_.Post([&] {
      worker = reinterpret_cast<quintptr>(QThread::currentThread());
      answered.set();
    });
    // The posted lambda writes to locals of this constructor by reference. Waiting keeps them
    // alive until it has stored worker, and makes the value ready for the text below.
    answered.wait();
    thread_.label->setText(QStringLiteral("Child window of a CNvxWinThread\n\n"
                                          "window on the GUI thread 0x%1\n"
                                          "event loop on its own thread 0x%2")
                               .arg(gui, 0, 16)
                               .arg(worker, 0, 16));
  }
  ~WinThreadPage() override {
    // Quit asks the loop to end and Wait holds the destructor until it has, before the member
    // thread_ is destroyed.
    thread_.Quit();
    thread_.Wait();
  }
  QWidget* window() override { return thread_.label; }

 private:
  ReportingThread thread_;
};

}  // namespace

std::unique_ptr<Page> makeWinThreadPage() { return std::make_unique<WinThreadPage>(); }

}  // namespace gallery
