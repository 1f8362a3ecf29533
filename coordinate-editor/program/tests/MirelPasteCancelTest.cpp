// A paste of many lines shows a progress while the rows it needs are made and while its lines
// are read; Cancel on either leaves the list as it was: its rows, its points, unchanged.
#include "MirelFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kLines = 50000;

struct CancelCase {
  const char* name;
  int progressCancelled;  // 1: the rows being made, 2: the lines being read
};

class MirelPasteCancelTest : public MirelTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(MirelPasteCancelTest, CancelLeavesTheListAsItWas) {
  AnsweredView& view = makeView({point("A", 1, 2, 0, mirel::kStatePosition), point("B", 3, 4, 0, mirel::kStatePosition)});
  const long rows = view.RowCount();
  const bool modified = view.CommitAndIsModified();
  QString lines;
  for (int i = 1; i <= kLines; ++i) lines += QStringLiteral("N%1\r\n").arg(i);
  QGuiApplication::clipboard()->setText(lines);
  view.Grid().clearSelection();
  view.Grid().SetCol(1);
  view.Grid().SetRow(1);
  view.Grid().SetAction(platform::grid::ActionActiveCell);

  int seen = 0;
  QPointer<QProgressDialog> current;
  bool cancelled = false;
  QTimer cancel;
  cancel.setInterval(1);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    const QList<QProgressDialog*> progresses = view.findChildren<QProgressDialog*>();
    if (cancelled || progresses.isEmpty() || progresses.front() == current) return;
    current = progresses.front();
    if (++seen == GetParam().progressCancelled) {
      current->cancel();
      cancelled = true;
    }
  });
  cancel.start();
  view.OnEditPaste();
  cancel.stop();
  ASSERT_TRUE(cancelled) << "progresses seen: " << seen;
  EXPECT_EQ(view.RowCount(), rows);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"A", "B", ""}));
  EXPECT_EQ(document_->GetPoints().size(), static_cast<std::size_t>(rows));
  EXPECT_EQ(view.CommitAndIsModified(), modified);
}

INSTANTIATE_TEST_SUITE_P(Progresses, MirelPasteCancelTest,
                         testing::Values(CancelCase{"WhileTheRowsAreMade", 1}, CancelCase{"WhileTheLinesAreRead", 2}),
                         [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

}  // namespace
