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
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <chrono>
#include <gtest/gtest.h>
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

// Every cell's text of list fits its column: the text as it is laid out (in fractions of a
// pixel) and the margin the style keeps on either side of it, within the grid line; a wider
// text is drawn cut ("…").
inline void expectEveryCellWhole(const QTableView& list) {
  const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
  const QFontMetricsF metrics(list.font());
  const QAbstractItemModel& model = *list.model();
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount(); ++c) {
      const QString text = model.index(r, c).data().toString();
      EXPECT_LE(metrics.horizontalAdvance(text) + 2 * margin, list.columnWidth(c) - 1)
          << text.toStdString() << " in column " << c;
    }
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
