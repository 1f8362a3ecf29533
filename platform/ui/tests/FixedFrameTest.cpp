// The frames of dialogs and progress windows are fixed, as on Windows: each keeps the size it
// shows with (its template's, not a size its layout would squeeze it to), offers no size grip,
// and grows only where its controls come to need more room.

#include "platform/process/Clock.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/PrintStatusDialog.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>
#include <QFormLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace platform::ui;

// A dialog whose template lays its controls out: it shows at the size they need.
class FormDialog : public Dialog {
 public:
  QLabel* note = nullptr;

 protected:
  void BuildTemplate() override {
    auto* form = new QFormLayout(TemplateArea());
    form->addRow(QStringLiteral("Port"), new QLineEdit(TemplateArea()));
    form->addRow(QStringLiteral("Baud rate"), new QLineEdit(TemplateArea()));
    note = new QLabel(QStringLiteral("Ready"), TemplateArea());
    form->addRow(note);
  }
};

// A dialog whose template places its controls itself and gives its own size.
class PlacedDialog : public Dialog {
 public:
  static constexpr QSize kTemplateSize{320, 190};

 protected:
  void BuildTemplate() override {
    (new QLabel(QStringLiteral("Downloading Data..."), TemplateArea()))->move(12, 12);
    resize(kTemplateSize);
  }
};

// One window the user meets, shown; the frame it has then is what the row reads.
struct Shown {
  std::shared_ptr<void> keep;  // what shows it, kept while the row reads it
  QWidget* window = nullptr;
};

struct FrameRow {
  const char* name;
  std::function<Shown()> show;
  QSize expected;  // the size it keeps (empty: the size it showed with)
};

void PrintTo(const FrameRow& row, std::ostream* out) { *out << row.name; }

class FixedFrame : public ::testing::TestWithParam<FrameRow> {};

TEST_P(FixedFrame, TheWindowKeepsTheSizeItShowsWithInAFrameTheUserCannotDrag) {
  const Shown shown = GetParam().show();
  ASSERT_NE(shown.window, nullptr);
  ASSERT_TRUE(shown.window->isVisible());
  const QSize showing = shown.window->size();
  QApplication::processEvents();
  const QSize expected = GetParam().expected.isEmpty() ? showing : GetParam().expected;
  EXPECT_EQ(shown.window->size(), expected);
  EXPECT_EQ(shown.window->minimumSize(), expected) << "the frame can be dragged smaller";
  EXPECT_EQ(shown.window->maximumSize(), expected) << "the frame can be dragged larger";
  EXPECT_EQ(shown.window->findChild<QSizeGrip*>(), nullptr);
}

Shown formDialog() {
  auto dialog = std::make_shared<FormDialog>();
  dialog->Create(0);
  return {dialog, dialog.get()};
}

Shown placedDialog() {
  auto dialog = std::make_shared<PlacedDialog>();
  dialog->Create(0);
  return {dialog, dialog.get()};
}

Shown pumpedProgress() {
  struct Progress {
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped{clock};
    PumpedProgress progress{nullptr, QStringLiteral("Preview"), QStringLiteral("big.tesk"), QStringLiteral("Cancel")};
  };
  auto shown = std::make_shared<Progress>();
  shown->clock.advanceMs(PumpedProgress::kShowAfterMs);
  shown->progress.step(1, 10);
  return {shown, &shown->progress.window()};
}

Shown printStatus() {
  auto status =
      std::make_shared<PrintStatusDialog>(QStringLiteral("big.tesk"), QStringLiteral("PDF"), QString(), nullptr);
  status->show();
  return {status, status.get()};
}

INSTANTIATE_TEST_SUITE_P(Windows, FixedFrame,
                         ::testing::Values(FrameRow{"DialogLaidOutByItsTemplate", &formDialog, {}},
                                           FrameRow{"DialogSizedByItsTemplate", &placedDialog,
                                                    PlacedDialog::kTemplateSize},
                                           FrameRow{"ProgressOfWorkOnTheWindowsThread", &pumpedProgress, {}},
                                           FrameRow{"PrintingStatus", &printStatus, {}}),
                         [](const ::testing::TestParamInfo<FrameRow>& info) { return std::string(info.param.name); });

// A path longer than the screen is wide is shortened in its middle: the wait's frame stays
// inside the screen's free area, its Cancel with it.
QString longPath() {
  QString path = QStringLiteral("C:\\");
  while (path.size() < 2000) path += QStringLiteral("测量数据\\");
  return path + QStringLiteral("job.tesk");
}

Shown pumpedProgressOfALongPath() {
  struct Progress {
    platform::process::ManualClock clock;
    platform::process::ScopedClock scoped{clock};
    PumpedProgress progress{nullptr, QStringLiteral("Mirel"), longPath(), QStringLiteral("Cancel")};
  };
  auto shown = std::make_shared<Progress>();
  shown->clock.advanceMs(PumpedProgress::kShowAfterMs);
  shown->progress.step(1, 10);
  return {shown, &shown->progress.window()};
}

Shown printStatusToALongPath() {
  auto status = std::make_shared<PrintStatusDialog>(QStringLiteral("big.tesk"), QStringLiteral("PDF"), longPath(), nullptr);
  status->show();
  return {status, status.get()};
}

class LongTextWait : public ::testing::TestWithParam<FrameRow> {};

TEST_P(LongTextWait, FitsTheScreenWithItsCancel) {
  const Shown shown = GetParam().show();
  ASSERT_NE(shown.window, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(shown.window->isVisible());
  const QRect screen = shown.window->screen()->availableGeometry();
  EXPECT_LE(shown.window->width(), screen.width());
  EXPECT_TRUE(screen.contains(shown.window->frameGeometry())) << "the window leaves the screen";
  auto* cancel = shown.window->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  const QRect cancelOnScreen(cancel->mapToGlobal(QPoint(0, 0)), cancel->size());
  EXPECT_TRUE(screen.contains(cancelOnScreen)) << "Cancel is off the screen";
  // The path keeps its start and its end.
  QString shownText;
  for (const QLabel* label : shown.window->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("job.tesk"))) shownText = label->text();
  EXPECT_TRUE(shownText.contains(QStringLiteral("C:\\")) && shownText.contains(QStringLiteral("…")))
      << shownText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, LongTextWait,
                         ::testing::Values(FrameRow{"ProgressOfWorkOnTheWindowsThread", &pumpedProgressOfALongPath, {}},
                                           FrameRow{"PrintingStatus", &printStatusToALongPath, {}}),
                         [](const ::testing::TestParamInfo<FrameRow>& info) { return std::string(info.param.name); });

// A text longer than the frame was made for (and shorter than the screen) widens the frame;
// hidden, the dialog takes the size its maker gives it for its next showing.
TEST(FixedFrameGrowth, ADialogGrowsForItsControlsAndIsSizedAfreshWhileHidden) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create(0));
  QApplication::processEvents();
  const QSize first = dialog.size();
  dialog.note->setText(QString(50, QLatin1Char('W')));
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.width() > first.width(); }, 2000)) << "the longer text is cut";
  EXPECT_GE(dialog.note->width(), dialog.note->sizeHint().width()) << "the longer text is cut";
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  dialog.hide();
  dialog.resize(dialog.width() + 40, dialog.height() + 30);
  const QSize second = dialog.size();
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.size(), second);
  EXPECT_EQ(dialog.maximumSize(), second);
}

// A frame never grows past the screen's free area, however long a text comes to be.
TEST(FixedFrameGrowth, ADialogNeverGrowsPastTheScreen) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create(0));
  QApplication::processEvents();
  const QSize screen = dialog.screen()->availableGeometry().size();
  dialog.note->setText(QString(2000, QLatin1Char('W')));
  QTest::qWait(50);
  QApplication::processEvents();
  EXPECT_LE(dialog.width(), screen.width());
  EXPECT_LE(dialog.height(), screen.height());
  dialog.hide();
  dialog.show();
  QApplication::processEvents();
  EXPECT_LE(dialog.width(), screen.width());
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// Every dialog of a program keeps a fixed frame as it shows, also one built on Qt's dialog
// directly (a property sheet, a launcher, a notice); the file dialog and the print preview,
// which Windows lets the user size, stay resizable.
struct ProgramDialogRow {
  const char* name;
  std::function<QDialog*()> make;
  bool fixed;
};

void PrintTo(const ProgramDialogRow& row, std::ostream* out) { *out << row.name; }

class ProgramDialogFrame : public ::testing::TestWithParam<ProgramDialogRow> {};

TEST_P(ProgramDialogFrame, IsFixedAsItShowsUnlessMadeToBeSized) {
  SetProgramLook(ProgramIcon(QStringLiteral("Fenlo")), ResourceLanguage::English);
  std::unique_ptr<QDialog> dialog(GetParam().make());
  dialog->show();
  QApplication::processEvents();
  ASSERT_TRUE(dialog->isVisible());
  if (GetParam().fixed) {
    EXPECT_EQ(dialog->minimumSize(), dialog->size()) << "the frame can be dragged smaller";
    EXPECT_EQ(dialog->maximumSize(), dialog->size()) << "the frame can be dragged larger";
  } else {
    EXPECT_NE(dialog->minimumSize(), dialog->maximumSize());
  }
}

QDialog* notice() {
  auto* dialog = new QDialog;
  (new QVBoxLayout(dialog))->addWidget(new QLabel(QStringLiteral("Deleting..."), dialog));
  return dialog;
}

QPrinter& previewPrinter() {
  static QPrinter printer;
  return printer;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ProgramDialogFrame,
    ::testing::Values(ProgramDialogRow{"PropertySheet", [] { return new PropertySheet(QStringLiteral("Port")); }, true},
                      ProgramDialogRow{"PlainDialog", &notice, true},
                      ProgramDialogRow{"FileDialog",
                                       [] { return new platform::ui::FileDialog(nullptr, FileDialog::Mode::Open); },
                                       false},
                      ProgramDialogRow{"PrintPreview", [] { return new QPrintPreviewDialog(&previewPrinter()); }, false}),
    [](const ::testing::TestParamInfo<ProgramDialogRow>& info) { return std::string(info.param.name); });

// A dialog made to be resized, by its size grip, keeps a frame the user can drag.
TEST(FixedFrameGrowth, ADialogWithASizeGripStaysResizable) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create(0));
  new QSizeGrip(&dialog);
  dialog.hide();
  dialog.show();
  QApplication::processEvents();
  EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
}

}  // namespace
