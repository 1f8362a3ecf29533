// The three deletion dialogs against the simulated instrument on a pseudo-terminal (COM3).

#include "software-upload/application/windows/DeleteCharSetDlg.h"
#include "software-upload/application/windows/DeleteLanguageDlg.h"
#include "software-upload/application/windows/DeleteProgramDlg.h"

#include "ModalDriver.h"
#include "DocumentOnInstrument.h"
#include "software-upload/application/document/EngineSession.h"
#include "software-upload/engine/ShownHeaderText.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace upload::testing {
namespace {

using nlohmann::json;
using fenlo::testing::whenShown;

class DeletionDialogs : public DocumentOnInstrument {
 protected:
  static json instrument() {
    return json{{"version", {2, 20, 0}}, {"limits", {2, 0, 0, 2, 99, 0}}, {"memory", {{"info", {3000, 0, 3000, 1000}}}}};
  }
  // Programs "P0" … in slots 0 to count − 1, each version 2.10.
  static json programsP(int count) {
    json programs = json::array();
    for (int slot = 0; slot < count; ++slot)
      programs.push_back({{"slot", slot}, {"name", "P" + std::to_string(slot)}, {"type", 100}, {"major", 2},
                          {"minor", 10}, {"build", 0}, {"identifier", 4000 + slot}});
    return programs;
  }
  static QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Selects every entry of the open dialog, checks Delete follows the selection, deletes.
  static void selectAllAndDelete(CDeletionDialog& dialog, QStringList* seen = nullptr) {
    whenShown(dialog, [&dialog, seen] {
      if (seen != nullptr) *seen = entries(dialog.List());
      EXPECT_FALSE(dialog.DeleteButton()->isEnabled()) << "nothing is selected yet";
      dialog.List()->selectAll();
      EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
      dialog.List()->clearSelection();
      EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
      dialog.List()->selectAll();
      QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
    });
  }
  json connectedEngineFor(std::unique_ptr<CUploadEngine>& e) {
    e = engine(1, true);
    return peer->state();
  }
};

TEST_F(DeletionDialogs, TheProgramDialogListsAndDeletesTheInstrumentsPrograms) {
  json upload = instrument();
  upload["programs"] = json::array({{{"slot", 0}, {"name", "APP1"}, {"type", 100}, {"major", 2}, {"minor", 10},
                                     {"build", 0}, {"identifier", 4000}}});
  start(upload);
  CDeleteProgramDlg dialog(nullptr, &document);
  QStringList seen;
  selectAllAndDelete(dialog, &seen);
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(seen, QStringList{QStringLiteral("APP1 V 2.10")});
  EXPECT_TRUE(peer->state()["programs"].empty()) << peer->state()["programs"].dump();
  EXPECT_TRUE(sink.saw("step Delete:APP1"));
  EXPECT_EQ(CDeleteProgramDlg::ProgramName("APP1 V 2.10"), "APP1");
  EXPECT_EQ(CDeleteProgramDlg::ProgramName("APP1"), "APP1");
}

// The program list is read from the instrument: its progress window says so ("正在下载"), here
// while the instrument falls silent at its first slot, never "正在上载..." as a loading would.
TEST_F(DeletionDialogs, TheProgramListIsReadUnderADownloadsCaption) {
  json upload = instrument();
  upload["faults"] = json::array({json{{"call", "LDR_GetPrgmInfo_Fx"}, {"kind", "mute"}}});
  start(upload);
  CDeleteProgramDlg dialog(nullptr, &document);
  bool shownOnScreen = true;
  EXPECT_EQ(fenlo::testing::runModal(dialog, shownOnScreen), -1);
  const auto open = std::find(sink.calls.begin(), sink.calls.end(), "open");
  ASSERT_NE(open, sink.calls.end());
  EXPECT_NE(std::find(open, sink.calls.end(), "caption 正在下载"), sink.calls.end())
      << ::testing::PrintToString(sink.calls);
}

TEST_F(DeletionDialogs, EverySelectedProgramIsDeletedBeyondFifteen) {
  json upload = instrument();
  upload["programs"] = programsP(17);
  start(upload);
  CDeleteProgramDlg dialog(nullptr, &document);
  selectAllAndDelete(dialog);
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_TRUE(peer->state()["programs"].empty()) << peer->state()["programs"].size() << " left";
}

TEST_F(DeletionDialogs, NoProgramsEndsTheDialogBeforeItShows) {
  start(instrument());
  CDeleteProgramDlg dialog(nullptr, &document);
  bool shownOnScreen = true;
  EXPECT_EQ(fenlo::testing::runModal(dialog, shownOnScreen), -1);
  EXPECT_FALSE(shownOnScreen);
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61213});
}

// An instrument that does not answer: the failed connection is the one message, the dialog
// ends before it shows, and no "no programs" box follows.
TEST_F(DeletionDialogs, ASilentInstrumentShowsOnlyTheConnectionFailure) {
  start(instrument());
  peer->silent();
  CDeleteProgramDlg dialog(nullptr, &document);
  bool shownOnScreen = true;
  EXPECT_EQ(fenlo::testing::runModal(dialog, shownOnScreen), -1);
  EXPECT_FALSE(shownOnScreen);
  EXPECT_EQ(shownIds().size(), 1u) << ::testing::PrintToString(shownIds());
  EXPECT_FALSE(shown(61213));
}

// Cancel in the progress window while the slots are read (the view then stops the running
// engine): the programs read before are offered, and the caption says the list holds only
// part of them.
TEST_F(DeletionDialogs, AProgramListCutShortByCancelSaysItIsPartial) {
  json upload = instrument();
  upload["programs"] = programsP(4);
  upload["faults"] =
      json::array({json{{"call", "LDR_GetPrgmInfo_Fx"}, {"after", 2}, {"kind", "silence"}, {"times", 1000}}});
  start(upload);
  CDeleteProgramDlg dialog(nullptr, &document);
  QStringList seen;
  QString caption;
  whenShown(dialog, [&] {
    seen = entries(dialog.List());
    caption = dialog.windowTitle();
    dialog.reject();
  });
  {
    SilenceWatcher watcher(*peer, "FAULT: LDR_GetPrgmInfo_Fx silence", [] { fenlo::cancelRunningEngine(); });
    EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
    watcher.finished();
    EXPECT_TRUE(watcher.fired());
    EXPECT_FALSE(watcher.pulled());
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("P0 V 2.10"), QStringLiteral("P1 V 2.10")}));
  EXPECT_EQ(caption, QString::fromUtf8("删除程序（读取已取消，只列出了一部分）"));
  // The reading showed the progress window, whose Cancel the user presses.
  EXPECT_TRUE(sink.saw("open"));
  EXPECT_TRUE(sink.saw("cancel on"));
  EXPECT_TRUE(sink.saw("close"));
  EXPECT_FALSE(shown(61213));
}

TEST_F(DeletionDialogs, TheLanguageDialogOffersSlotsOneAndTwoOnly) {
  json upload = instrument();
  upload["languages"] = json::array({{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}},
                                     {{"slot", 1}, {"name", "DEUTSCH"}, {"charSet", 0}},
                                     {{"slot", 2}, {"name", "SUOMI"}, {"charSet", 0}}});
  start(upload);
  std::unique_ptr<CUploadEngine> e;
  connectedEngineFor(e);
  CDeleteLanguageDlg dialog;
  QStringList seen;
  selectAllAndDelete(dialog, &seen);
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("DEUTSCH"), QStringLiteral("SUOMI")}));
  e->Disconnect();
  const json languages = peer->state()["languages"];
  ASSERT_EQ(languages.size(), 1u) << languages.dump();
  EXPECT_EQ(languages[0]["name"], "ENGLISH");
}

TEST_F(DeletionDialogs, OnlyTheFirstLanguageGivesMessageAndCancel) {
  json upload = instrument();
  upload["languages"] = json::array({{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}});
  start(upload);
  std::unique_ptr<CUploadEngine> e;
  connectedEngineFor(e);
  CDeleteLanguageDlg dialog;
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61260});
  EXPECT_EQ(prompt.shown().front().caption, "删除语言");
  e->Disconnect();
}

TEST_F(DeletionDialogs, ACharacterSetUsedBySlotZeroTakesThatLanguageWithIt) {
  json upload = instrument();
  upload["charSets"] = json::array({{{"id", 0}, {"name", "LATIN"}},
                                    {{"id", 1}, {"name", "BASIC"}},
                                    {{"id", 2}, {"name", "CYRILLIC"}},
                                    {{"id", 3}, {"name", "GREEK"}}});
  upload["languages"] = json::array({{{"slot", 0}, {"name", "RUSSKIJ"}, {"charSet", 2}},
                                     {{"slot", 1}, {"name", "ENGLISH"}, {"charSet", 0}}});
  start(upload);
  std::unique_ptr<CUploadEngine> e;
  connectedEngineFor(e);
  CDeleteCharSetDlg dialog;
  QStringList seen;
  whenShown(dialog, [&] {
    seen = entries(dialog.List());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    dialog.List()->item(0)->setSelected(true);
    QTest::mouseClick(dialog.DeleteButton(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  e->Disconnect();
  EXPECT_EQ(seen, (QStringList{QStringLiteral("CYRILLIC"), QStringLiteral("GREEK")}));
  const json state = peer->state();
  EXPECT_EQ(state["charSets"].dump().find("CYRILLIC"), std::string::npos) << state["charSets"].dump();
  ASSERT_EQ(state["languages"].size(), 1u) << state["languages"].dump();
  EXPECT_EQ(state["languages"][0]["name"], "ENGLISH");
}

TEST_F(DeletionDialogs, EverySelectedCharacterSetIsDeletedBeyondNineteen) {
  json upload = instrument();
  json sets = json::array({{{"id", 0}, {"name", "LATIN"}}});
  for (int id = 2; id < 24; ++id) sets.push_back({{"id", id}, {"name", "SET" + std::to_string(id)}});
  upload["charSets"] = sets;
  upload["charSetPlaces"] = 30;
  start(upload);
  std::unique_ptr<CUploadEngine> e;
  connectedEngineFor(e);
  CDeleteCharSetDlg dialog;
  selectAllAndDelete(dialog);
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK);
  e->Disconnect();
  EXPECT_EQ(peer->state()["charSets"], json::array({{{"id", 0}, {"name", "LATIN"}}}));
}

// The dialogs that read the instrument over the connection their opener holds, each with the
// call whose answer fails to come.
struct SilentReading {
  const char* name;
  const char* call;
  std::function<int()> runDialog;
};

void PrintTo(const SilentReading& reading, std::ostream* out) { *out << reading.name; }

std::vector<SilentReading> silentReadings() {
  return {
      {"Languages", "TXT_GetLangName", [] { CDeleteLanguageDlg dialog; return dialog.DoModal(); }},
      {"CharacterSets", "BMM_GetChrMngTabItem", [] { CDeleteCharSetDlg dialog; return dialog.DoModal(); }},
  };
}

class InstrumentFallingSilent : public DeletionDialogs, public ::testing::WithParamInterface<SilentReading> {
 protected:
  // Two languages and two character sets to offer; the row's call gets no answer after its
  // first one, nor does anything after it.
  void startFallingSilent() {
    json upload = instrument();
    upload["languages"] = json::array({{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}},
                                       {{"slot", 1}, {"name", "CHINESE"}, {"charSet", 2}}});
    upload["charSets"] = json::array({{{"id", 0}, {"name", "LATIN"}}, {{"id", 2}, {"name", "HANZI"}}});
    upload["faults"] = json::array({json{{"call", GetParam().call}, {"after", 1}, {"kind", "mute"}}});
    start(upload);
    opener = engine(1, true);
  }
  std::string faultLine() const { return std::string("FAULT: ") + GetParam().call + " mute"; }

  std::unique_ptr<CUploadEngine> opener;
};

// The reading runs under a progress window that says so; the failure names the port, and
// the dialog never claims the instrument holds nothing to delete.
TEST_P(InstrumentFallingSilent, ReportsTheLinksFailureNamingThePort) {
  startFallingSilent();
  fenlo::RunningEngine running(*opener);
  EXPECT_EQ(GetParam().runDialog(), platform::ui::IDCANCEL);
  EXPECT_FALSE(shown(61260)) << "the instrument's languages are unknown, not missing";
  const auto boxes = prompt.shown();
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(shownIds());
  EXPECT_EQ(boxes.front().caption, GetParam().call);
  EXPECT_NE(boxes.front().text.find("COM3"), std::string::npos) << boxes.front().text;
  EXPECT_TRUE(sink.saw("open"));
  EXPECT_TRUE(sink.saw("caption 正在下载")) << ::testing::PrintToString(sink.calls);
  EXPECT_TRUE(sink.saw("cancel on"));
  EXPECT_TRUE(sink.saw("close"));
}

// Cancel in the progress window ends the wait: no box follows, the dialog ends with Cancel.
TEST_P(InstrumentFallingSilent, CancelEndsTheReading) {
  startFallingSilent();
  fenlo::RunningEngine running(*opener);
  SilenceWatcher watcher(*peer, faultLine(), [] { fenlo::cancelRunningEngine(); });
  EXPECT_EQ(GetParam().runDialog(), platform::ui::IDCANCEL);
  watcher.finished();
  EXPECT_TRUE(watcher.fired());
  EXPECT_FALSE(watcher.pulled()) << "Cancel did not end the wait";
  EXPECT_TRUE(shownIds().empty()) << ::testing::PrintToString(shownIds());
  EXPECT_TRUE(opener->IsRunning()) << "the Cancel reached the dialog's reading, not its opener";
}

INSTANTIATE_TEST_SUITE_P(DeletionDialogs, InstrumentFallingSilent, ::testing::ValuesIn(silentReadings()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace upload::testing

namespace {

// The deletion dialogs' entries, as a test adds them.
class EntriesOnly : public CDeletionDialog {
 public:
  EntriesOnly() : CDeletionDialog({0, "删除", "", 1000, 1001, 1002}, nullptr, nullptr) {}
  using CDeletionDialog::AddEntry;
  using CDeletionDialog::SelectedEntries;
};

// A name read from the instrument reads as the install wizard reads the same name (bytes that
// are no GBK text as "\xFF"), and the entry picked is its own bytes.
TEST(DeletionDialogEntries, ANameOfBytesThatAreNoTextReadsAsTheWizardReadsIt) {
  EntriesOnly dialog;
  ASSERT_TRUE(dialog.Create(0));
  dialog.AddEntry("SURV\xFF\x80");
  dialog.AddEntry("\xB2\xE2\xC1\xBF");
  ASSERT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.List()->item(0)->text(), QString::fromStdString(upload::ShownHeaderText("SURV\xFF\x80")));
  EXPECT_EQ(dialog.List()->item(0)->text(), QStringLiteral("SURV\\xFF€"));
  EXPECT_EQ(dialog.List()->item(1)->text(), QStringLiteral("测量"));
  dialog.List()->item(0)->setSelected(true);
  EXPECT_EQ(dialog.SelectedEntries(), std::vector<std::string>{"SURV\xFF\x80"});
}

}  // namespace
