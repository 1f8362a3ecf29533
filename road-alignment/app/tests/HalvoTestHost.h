#pragma once
// What Halvo's window tests share: a temporary registry, a scripted prompt, a frame with
// its document, and file dialogs answered with a path.

#include "maker/uxk002/CustomFileDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "road-alignment/app/HalvoDoc.h"
#include "road-alignment/app/HalvoFrame.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace halvo::testing {

// Runs start(), which opens a file dialog, and answers it with path.
inline bool answerFileDialog(const std::string& path, const std::function<void()>& start) {
  return testsupport::whileModal<CCustomFileDialog>(
      [&](CCustomFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(path));
        dialog.accept();
      },
      start);
}

// Processes window events until done() holds, at most 10 s.
inline bool waitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline void click(QWidget* button) { static_cast<QPushButton*>(button)->click(); }

class HalvoWindowTest : public ::testing::Test {
 protected:
  HalvoWindowTest() {
    frame_ = std::make_unique<CMainFrame>();
    document_ = new CHalvoDoc;
    document_->setParent(frame_.get());
    frame_->CreateClient(document_, {});
    document_->OnNewDocument();
    for (platform::ui::View* view : document_->Views()) view->OnInitialUpdate();
  }

  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
  platform::prompt::ScriptedPrompt prompt_;
  std::unique_ptr<CMainFrame> frame_;
  CHalvoDoc* document_ = nullptr;
};

}  // namespace halvo::testing
