// The progress, delete and communication dialogs: byte and block progress, the item shown,
// the icon animation, the lines of the communication box, the copy box that cannot be
// closed, and a Cancel that does not wait for the worker.

#include "data-exchange/application/dialogs/DriverWindows.h"
#include "data-exchange/application/dialogs/ProgressDialogs.h"

#include "LevelInstrument.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

using drivers::ItemTexts;

// Feeds the progress, delete and communication dialogs by hand and reads back what they show. The
// tests create a dialog first, then show or update it, and compare bars, texts and captions, many
// of them chosen by numeric string ids. The last test runs the whole chain instead: a worker
// downloads from a simulated instrument, its messages land in a queue, and the test drains that
// queue into DriverWindows, which moves the dialog. There the test's own loop stands in for the
// program's message loop, so nothing moves unless it dispatches.
TEST(ByteProgress, ShowsDoneTimesHundredOverTotalAndTheBytes) {
  const struct {
    std::uint64_t done, total;
    int bar;
    const char* text;
  } cases[] = {
      {512, 2048, 25, "512 of 2048 Bytes "},
      {104857600, 209715200, 50, "104857600 of 209715200 Bytes "},
      {0, 0, 0, ""},
      {4294967295u, 4294967295u, 100, "4294967295 of 4294967295 Bytes "},
  };
  CProgressArvel level;
  CProgressOstraE remote;
  ASSERT_TRUE(level.CreateForDriver(nullptr));
  ASSERT_TRUE(remote.CreateForDriver(nullptr));
  for (CByteProgressDlg* dialog : {static_cast<CByteProgressDlg*>(&level), static_cast<CByteProgressDlg*>(&remote)}) {
    for (const auto& c : cases) {
      dialog->SetProgress(c.done, c.total);
      EXPECT_EQ(dialog->bar(), c.bar) << c.done << "/" << c.total;
      EXPECT_EQ(dialog->transferredText(), QString::fromLatin1(c.text)) << c.done << "/" << c.total;
    }
  }
  EXPECT_EQ(level.templateId(), 182u);
  EXPECT_EQ(remote.templateId(), 104u);
}

// Each progress window of a transfer ("Downloading Data..." and its kin) and the copy box stand
// in a frame the user cannot drag, at the size they show with.
TEST(ProgressFrame, EveryTransferProgressWindowHasAFixedFrame) {
  // One dialog counts blocks and two count bytes. They are shown through different calls,
  // ShowBlocks and ShowProgress, so the frame has to be fixed on both paths.
  CProgressOstraA blocks;
  CProgressOstraE bytes;
  CProgressArvel level;
  ASSERT_TRUE(blocks.CreateForDriver(nullptr));
  ASSERT_TRUE(bytes.CreateForDriver(nullptr));
  ASSERT_TRUE(level.CreateForDriver(nullptr));
  blocks.SetCaption(337);
  blocks.ShowBlocks(0);
  for (CByteProgressDlg* dialog : {static_cast<CByteProgressDlg*>(&bytes), static_cast<CByteProgressDlg*>(&level)}) {
    dialog->SetCaption(337);
    dialog->ShowProgress(0, 0);
  }
  for (CProgressDlg* dialog :
       {static_cast<CProgressDlg*>(&blocks), static_cast<CProgressDlg*>(&bytes), static_cast<CProgressDlg*>(&level)}) {
    ASSERT_TRUE(dialog->isVisible()) << dialog->metaObject()->className();
    // Taken before the events are processed, so a layout that resizes the window after it is shown
    // fails the comparison below.
    const QSize showing = dialog->size();
    QApplication::processEvents();
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Downloading Data...");
    EXPECT_EQ(dialog->size(), showing) << dialog->metaObject()->className();
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    EXPECT_EQ(dialog->minimumSize(), showing) << dialog->metaObject()->className() << ": the frame can be dragged";
    EXPECT_EQ(dialog->maximumSize(), showing) << dialog->metaObject()->className() << ": the frame can be dragged";
  }
  CCopyDialog copy;
  copy.Create(QStringLiteral("Copy"), QStringLiteral("D:\\A"), QStringLiteral("D:\\B"));
  QApplication::processEvents();
  EXPECT_EQ(copy.size(), QSize(400, 120));
  EXPECT_EQ(copy.minimumSize(), copy.maximumSize()) << "the copy box's frame can be dragged";
}

TEST(ByteProgress, AnItemShowsItsKindAndShortenedPathsAndRestartsTheBar) {
  CProgressOstraE dialog;
  ASSERT_TRUE(dialog.CreateForDriver(nullptr));
  ASSERT_TRUE(dialog.ShowProgress(0, 0));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.bar(), 0);
  EXPECT_EQ(dialog.transferredText(), QString());
  // Puts the bar at 50 with a text beside it, so the zero and the empty text checked after the
  // next item prove a real reset.
  dialog.SetProgress(10, 20);
  // 73 characters long, well over the 45 that the source line may show.
  const std::string longPath = "D:\\" + std::string(60, 'a') + "\\JOB1.tesk";
  dialog.OnTransferItem(300, ItemTexts{longPath, "COM7: OstraE\\Memory Card", 352});
  EXPECT_EQ(dialog.fileTypeText(), QStringLiteral("Codelist/Fixpoint/Measurement Data File"));
  EXPECT_LE(dialog.sourceText().size(), 45);
  EXPECT_EQ(dialog.bar(), 0);
  EXPECT_EQ(dialog.transferredText(), QString());
  // An empty target is accepted, and the last number alone changes the kind shown: 352 gave the
  // combined name, 344 gives the fixpoint one.
  dialog.OnTransferItem(300, ItemTexts{"D:\\A.crd", "", 344});
  EXPECT_EQ(dialog.fileTypeText(), QStringLiteral("Fixpoint File"));
}

// The PC folder a transfer writes into reads as the drive tree shows it: a folder in GBK bytes
// beside its UTF-8 twin by the twin's mark.
TEST(TransferProgress, ThePcTargetOfAGbkTwinCarriesItsMark) {
  testsupport::TempDir dir;
  // The same folder name twice, once in GBK bytes and once in UTF-8. Only with both present is
  // there a twin to tell apart by a mark.
  dir.write("\xB2\xE2\xC1\xBF/a.txt", "gbk");
  dir.write("测量/a.txt", "utf-8");
  // Maps C: to the temporary folder, so the path below leads to the two folders just written.
  const platform::fs::ScopedDrive drive('C', dir.path());
  const std::string target = "C:\\\xB2\xE2\xC1\xBF";
  const QString shown = QString::fromUtf8("C:\\测量 (GBK)");
  CProgressOstraA blocks;
  ASSERT_TRUE(blocks.CreateForDriver(nullptr));
  // The target reaches the block dialog through SetTargetText and the byte dialog through
  // OnTransferItem; both routes have to give the same marked name.
  blocks.SetTargetText(target);
  EXPECT_EQ(blocks.GetDlgItemText(1010), shown);
  CProgressOstraE bytes;
  ASSERT_TRUE(bytes.CreateForDriver(nullptr));
  bytes.OnTransferItem(3, ItemTexts{"COM7: OstraE\\Memory Card\\a.txt", target, 344});
  EXPECT_EQ(bytes.GetDlgItemText(1010), shown);
}

TEST(BlockProgress, TheBarsTurnEveryHundredAndEveryThousandBlocks) {
  // The short bar is the count modulo 100 and the long bar the count modulo 1000: 1234 gives 34
  // and 234, while 1000 puts both back to 0. The counts do not rise in order, so the bars must
  // follow the count given and not add up.
  const struct {
    unsigned count;
    int shortBar, longBar;
  } cases[] = {{1234, 34, 234}, {100, 0, 100}, {1000, 0, 0}, {99, 99, 99}};
  CProgressOstraA dialog;
  ASSERT_TRUE(dialog.CreateForDriver(nullptr));
  for (const auto& c : cases) {
    dialog.ShowBlocks(c.count);
    EXPECT_EQ(dialog.blocksText(), QString::number(c.count));
    EXPECT_EQ(dialog.shortBar(), c.shortBar) << c.count;
    EXPECT_EQ(dialog.longBar(), c.longBar) << c.count;
  }
  EXPECT_TRUE(dialog.SetCaption(330));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Receiving..."));
  EXPECT_FALSE(dialog.SetCaption(99999));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Receiving...")) << "a missing string keeps the caption";
}

TEST(ProgressAnimation, SixteenIconsTurnInTheDialogItself) {
  EXPECT_EQ(CProgressDlg::IconIds().size(), 16u);
  EXPECT_EQ(CProgressDlg::IconIds().back(), 179);
  CProgressArvel dialog;
  ASSERT_TRUE(dialog.CreateForDriver(nullptr));
  EXPECT_TRUE(dialog.animation().ready());
  dialog.ShowProgress(0, 0);
  // Looked up by object name, so renaming the label in the dialog breaks this test.
  auto* shown = dialog.findChild<QLabel*>(QStringLiteral("animationIcon"));
  ASSERT_NE(shown, nullptr);
  // Turns the event loop for 200 ms, which gives the animation time to draw an icon.
  QTest::qWait(200);
  EXPECT_GE(dialog.animation().CurrentIcon(), 0);
  EXPECT_FALSE(shown->pixmap().isNull()) << "the icon is drawn in the dialog";
  dialog.HideProgress();
  EXPECT_FALSE(dialog.isVisible());
}

TEST(CommunicationBox, LinesAndTheirIds) {
  CInitComDlg box;
  ASSERT_TRUE(box.Create());
  // With false as the last argument, control 2 stays hidden, as checked below.
  EXPECT_TRUE(box.ShowMessage(327, 329, false));
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(box.line(1), QStringLiteral("Initiating Communication."));
  EXPECT_EQ(box.line(2), QStringLiteral("Please wait..."));
  EXPECT_FALSE(box.GetDlgItem(2)->isVisible());
  EXPECT_TRUE(box.SetLine(2, 360));
  EXPECT_EQ(box.line(2), QStringLiteral("Reading Memory Card..."));
  EXPECT_FALSE(box.SetLine(3, 371));
  EXPECT_EQ(box.line(2), QStringLiteral("Reading Memory Card..."));
}

TEST(DeleteDialog, ShowsTheWholeSourcePath) {
  CDeleteArvel dialog;
  ASSERT_TRUE(dialog.CreateForDriver(nullptr));
  EXPECT_EQ(dialog.templateId(), 114u) << "both twins show template 114";
  ASSERT_TRUE(dialog.SetMessage(358));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Deleting..."));
  // 90 characters, twice what the transfer dialog's source line allows; here the path has to come
  // back uncut.
  const std::string longPath = "COM7: Levra\\Memory Card\\" + std::string(60, 'b') + "\\X.MDT";
  dialog.OnDeleteItem(ItemTexts{longPath, "", 419});
  EXPECT_EQ(dialog.fileText(), QString::fromStdString(longPath));
}

TEST(CopyDialog, CannotBeClosedByTheUser) {
  CCopyDialog dialog;
  dialog.Create(QStringLiteral("Copy"), QStringLiteral("D:\\A"), QStringLiteral("D:\\B"));
  ASSERT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Copy"));
  // close() sends a close event, while Escape reaches a QDialog as reject(). These are separate
  // routes, and the box has to withstand both.
  dialog.close();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
}

// A card download over a slow line: Cancel returns while the worker still runs; the worker
// stops at its next block and its end hides the dialog.
class SlowCancel : public drivers::testing::LevelDriverTest {};

TEST_F(SlowCancel, CancelReturnsBeforeTheWorkerHasEndedAndTheTransferEndsCancelled) {
  // At 9600 baud, with about ten bits on the line per byte, 20000 bytes take some 20 seconds, so
  // the worker is still busy when Cancel comes.
  card.write("BIG.MDT", std::string(20000, 'x'));
  instrument = std::make_unique<simulator::testing::SimulatedInstrument>(
      drivers::testing::levelScenario(card.path(), internal.path()), "COM7", 9600);
  ASSERT_TRUE(instrument->started());
  DriverWindows shown(nullptr, true);
  drivers::CArvelnew driver(host, &dialogs, &shown);
  shown.setDriver(&driver);
  drivers::SETTINGS settings;
  settings.baudRate = "9600";
  settings.dataBits = "8";
  ASSERT_EQ(driver.Open("COM7", settings), 1);
  port = tree.insertItem(drivers::kNoItem, "COM7", -1);
  // The listing has to come before the transfer, because it creates the tree item of the file that
  // Transfer is given.
  ASSERT_EQ(driver.InsertTree(&tree, port), 1);
  const drivers::TreeItem file = child(driver.cardNode(), "BIG.MDT");
  ASSERT_NE(file, drivers::kNoItem);
  ASSERT_EQ(driver.Transfer("COM7: Levra 03\\Memory Card\\BIG.MDT", drivers::tid::kCardFile, "D:\\",
                            drivers::tid::kDriveRoot, file, 0),
            1);
  ASSERT_NE(shown.progress(), nullptr);
  EXPECT_TRUE(shown.progress()->isVisible());
  // The first block has arrived.
  bool progressed = false;
  // Waits about 30 seconds at most, in steps of 10 ms.
  for (int i = 0; i < 3000 && !progressed; ++i) {
    for (const drivers::DriverMessage& m : queue.drain()) {
      messages.push_back(m);
      shown.dispatch(m);
      // Once set it stays set, so later messages of the same batch are still dispatched without
      // clearing it.
      progressed = progressed || m.id == drivers::WM_TRANSFER_RECEIVED;
    }
    if (!progressed) QTest::qWait(10);
  }
  ASSERT_TRUE(progressed);
  shown.progress()->reject();
  // Checked directly after reject() with no event processing between, so a Cancel that waited for
  // the worker would be caught here.
  EXPECT_TRUE(driver.workerRunning()) << "Cancel did not wait for the worker";
  EXPECT_TRUE(shown.progress()->isVisible()) << "the dialog stays until the worker's end";
  // Lets the worker run to its end; only then are the abort flag, the hidden dialog and the
  // missing file settled.
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(driver.lastAborted(), 1);
  EXPECT_FALSE(shown.progress()->isVisible());
  EXPECT_FALSE(exists("BIG.MDT")) << "a cancelled download leaves no PC file";
}

}  // namespace
