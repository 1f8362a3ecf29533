// The import wizard's preview of many lines split at a delimiter: split off the window's
// thread with a progress whose Cancel leaves the preview as it was.
#include "coordinate-editor/program/ListWizardView.h"
#include "coordinate-editor/program/UserAsciiWizardRules.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> pointLines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i <= count; ++i) lines.push_back("P" + std::to_string(i) + ";5000.1;3000.25;wall");
  return lines;
}

QString cell(const CListWizardView& view, int row, int column) {
  return view.model()->index(row, column).data().toString();
}

TEST(WizardSplit, CancelOnTheProgressOfALongSplitLeavesThePreviewAsItWas) {
  const std::vector<std::string> lines = pointLines(CListWizardView::kLinesSplitOffWindowThread * 2);
  CListWizardView view;
  view.SetLines(lines);
  const int columns = view.model()->columnCount();
  bool cancelled = false;
  QTimer cancel;
  cancel.setInterval(1);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : view.findChildren<QProgressDialog*>()) {
      if (cancelled) continue;
      progress->cancel();
      cancelled = true;
    }
  });
  cancel.start();
  EXPECT_EQ(view.SplitLines(";", lines, false), 0);
  cancel.stop();
  EXPECT_TRUE(cancelled) << "the split had a progress to cancel";
  EXPECT_EQ(view.model()->columnCount(), columns);
  EXPECT_EQ(cell(view, 0, 0), QStringLiteral("P1;5000.1;3000.25;wall"));

  EXPECT_EQ(view.SplitLines(";", lines, false), 1);
  EXPECT_EQ(view.model()->rowCount(), static_cast<int>(lines.size()));
  EXPECT_EQ(view.model()->columnCount(), 4);
  EXPECT_EQ(cell(view, 0, 0), QStringLiteral("P1    "));
  EXPECT_EQ(cell(view, static_cast<int>(lines.size()) - 1, 0), QStringLiteral("P20000"));
}

// The split reads the lines twice (the widths, then the texts) and asks whether to go on
// every so many lines, not at each one.
TEST(WizardSplit, TheSplitPassesOverTheLinesTwice) {
  const std::vector<std::string> lines = pointLines(5000);
  std::size_t asked = 0, total = 0;
  const mirel::SplitPreview preview = mirel::SplitForPreview(lines, ";", false, [&](std::size_t, std::size_t all) {
    ++asked;
    total = all;
    return true;
  });
  EXPECT_EQ(total, 2 * lines.size());
  EXPECT_LE(asked, 2 * lines.size() / 1024 + 2);
  EXPECT_EQ(preview.widths, (std::vector<int>{5, 6, 7, 4}));
  EXPECT_EQ(preview.texts.front(), "P1   5000.13000.25wall");
}

}  // namespace
