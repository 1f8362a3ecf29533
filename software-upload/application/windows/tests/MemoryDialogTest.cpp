// The memory dialog against the simulated instrument on a pseudo-terminal (COM3).

#include "software-upload/application/windows/MemoryDlg.h"

#include "ModalDriver.h"
#include "DocumentOnInstrument.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace upload::testing {
namespace {

using nlohmann::json;
using platform::prompt::Answer;
using fenlo::testing::whenShown;

// Each test starts the peer first and builds the dialog afterwards, because the dialog reads its
// figures from the instrument as it opens.
class MemoryDialog : public DocumentOnInstrument {
 protected:
  // The memory info array goes out in the order free, 0, largest, used. No total is sent, so the
  // total the dialog shows has to be worked out: 3000 free and 1000 used give 4000.
  void startWith(std::uint32_t free, std::uint32_t largest, std::uint32_t used) {
    start(json{{"version", {2, 20, 0}}, {"memory", {{"info", {free, 0, largest, used}}}}});
  }
  // The cast gives null for an id that is not a label, and the result is used unchecked, so pass
  // label ids only.
  static QString text(CMemoryDlg& dialog, int id) { return qobject_cast<QLabel*>(dialog.GetDlgItem(id))->text(); }
  static QRadioButton* radio(CMemoryDlg& dialog, int id) { return qobject_cast<QRadioButton*>(dialog.GetDlgItem(id)); }
};

// Free and largest are both 3000, so the free memory is already one piece and there is nothing to
// reorganise.
TEST_F(MemoryDialog, OneFreePieceOffersOnlyReinitialisationAndNoChangesNothing) {
  startWith(3000, 3000, 1000);
  CMemoryDlg dialog(nullptr, &document);
  // Queued before DoModal, so that the question raised by the click on Apply finds its answer
  // waiting.
  prompt.queue(Answer::No);
  whenShown(dialog, [&] {
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_TOTAL), QStringLiteral("4000 字节"));
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_USED), QStringLiteral("1000 字节"));
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_FREE), QStringLiteral("3000 字节"));
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_LARGEST), QStringLiteral("3000 字节"));
    EXPECT_FALSE(radio(dialog, CMemoryDlg::IDC_REORGANISE)->isEnabled());
    EXPECT_TRUE(radio(dialog, CMemoryDlg::IDC_REINITIALISE)->isChecked());
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(CMemoryDlg::IDC_APPLY)), Qt::LeftButton);
    dialog.reject();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK) << "closing ends the dialog with OK";
  ASSERT_EQ(shownIds(), std::vector<unsigned>{61281});
  // The peer's state is read only after the dialog has ended. Neither key may be there, since the
  // answer was No.
  const json state = peer->state();
  EXPECT_FALSE(state.contains("reinit")) << state.dump();
  EXPECT_FALSE(state.contains("reorganized")) << state.dump();
}

// Here 3000 bytes are free but the largest piece is 1000, so the free memory is split and
// reorganising is offered and preselected.
TEST_F(MemoryDialog, AReorganisationReadsTheFiguresAgainAndLeavesOnlyReinitialisation) {
  startWith(3000, 1000, 1000);
  CMemoryDlg dialog(nullptr, &document);
  prompt.queue(Answer::Yes);
  whenShown(dialog, [&] {
    EXPECT_TRUE(radio(dialog, CMemoryDlg::IDC_REORGANISE)->isEnabled());
    EXPECT_TRUE(radio(dialog, CMemoryDlg::IDC_REORGANISE)->isChecked());
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_LARGEST), QStringLiteral("1000 字节"));
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(CMemoryDlg::IDC_APPLY)), Qt::LeftButton);
    // Read straight after the click with no waiting, so Apply must have reorganised and read the
    // figures again before the click returns.
    EXPECT_EQ(text(dialog, CMemoryDlg::IDC_LARGEST), QStringLiteral("3000 字节"));
    EXPECT_FALSE(radio(dialog, CMemoryDlg::IDC_REORGANISE)->isEnabled());
    EXPECT_TRUE(radio(dialog, CMemoryDlg::IDC_REINITIALISE)->isChecked());
    dialog.reject();
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61280});
  EXPECT_TRUE(peer->state().contains("reorganized")) << peer->state().dump();
}

TEST_F(MemoryDialog, ASilentInstrumentEndsTheDialogBeforeItShows) {
  startWith(3000, 3000, 1000);
  // Silenced after the start and before DoModal, so it is the dialog's own first request that gets
  // no reply.
  peer->silent();
  CMemoryDlg dialog(nullptr, &document);
  bool shownOnScreen = true;
  EXPECT_EQ(fenlo::testing::runModal(dialog, shownOnScreen), -1);
  EXPECT_FALSE(shownOnScreen);
  EXPECT_FALSE(shownIds().empty()) << "the connection failure was reported";
}

TEST_F(MemoryDialog, ReportCodeKeepsTheEnginesOwnCode) {
  start(json{{"version", {2, 20, 0}}});
  auto e = engine(1, false);
  // 7 differs from the 3105 passed below, so an overwritten code would show.
  e->lastReturnCode = 7;
  CMemoryDlg::ReportCode(*e, 3105, "GetMemInfo");
  EXPECT_EQ(e->lastReturnCode, 7);
  ASSERT_EQ(captions().size(), 1u);
  EXPECT_EQ(captions()[0], "GetMemInfo");
}

}  // namespace
}  // namespace upload::testing
