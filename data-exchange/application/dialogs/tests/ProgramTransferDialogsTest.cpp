// The adapter between the drivers and the option dialogs, driven through the real modal
// dialogs: a Chinese PC folder and proposal are shown as typed, a typed Chinese name comes
// back as the UTF-8 name the disk holds, the instrument's names (code page 936) are shown
// decoded, the code-list upload lists code lists, and the format upload lists only the slots
// a user may replace (2 and above). Each dialog is kept as a screenshot.

#include "data-exchange/application/dialogs/ProgramTransferDialogs.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "platform/text/Codepage.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

std::string gbk(const char* utf8) { return platform::text::utf8ToGbk(utf8); }

// What the user saw in the dialog.
struct Seen {
  QString source, target, name;
  QStringList items;
};

// What the user does at the dialog: the name typed over the proposal (none: keep it), the
// list entry picked (-1: keep the preselection), the screenshot's file name.
struct Acting {
  QString typed;
  int pick = -1;
  std::string shot;
};

// Runs ask while a user answers the first option dialog that comes up as acting says, then
// confirms it.
Seen answer(const std::function<void()>& ask, const Acting& acting) {
  Seen seen;
  bool done = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<CDialogEx*>(QApplication::activeModalWidget());
    if (dialog == nullptr || done) return;
    done = true;
    seen.source = dialog->GetDlgItemText(1026);
    seen.target = dialog->GetDlgItemText(1028);
    auto* list = qobject_cast<QComboBox*>(dialog->GetDlgItem(1032));
    for (int i = 0; list != nullptr && i < list->count(); ++i) seen.items << list->itemText(i);
    if (list != nullptr && acting.pick >= 0) {
      list->setCurrentIndex(acting.pick);
      emit list->activated(acting.pick);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(1030))) {
      if (!acting.typed.isEmpty()) {
        // Chinese is typed through the input method: its commit replaces the selection.
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent commit;
        commit.setCommitString(acting.typed);
        QApplication::sendEvent(edit, &commit);
      }
      seen.name = edit->text();
    }
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString(testsupport::artifactPath(acting.shot))));
    qobject_cast<QPushButton*>(dialog->GetDlgItem(platform::ui::IDOK))->click();
  });
  user.start(20);
  ask();
  EXPECT_TRUE(done) << "no dialog came up";
  return seen;
}

class ProgramTransferDialogsTest : public ::testing::Test {
 protected:
  testsupport::ScopedRegistry registry_;
  QWidget window_;
  ProgramTransferDialogs dialogs_{&window_};
  const std::string folder_ = "C:\\测量数据";
};

TEST_F(ProgramTransferDialogsTest, TheCodeListDownloadShowsTheChineseFolderAndReturnsTheTypedNameInUtf8) {
  std::optional<std::string> name;
  const Seen seen = answer(
      [&] { name = dialogs_.download("Codelist: COM3: 全站仪\\Codelists\\道路", folder_, "道路"); },
      {QStringLiteral("测试点"), -1, "vexa-codelist-download-chinese.png"});
  EXPECT_EQ(seen.target, QStringLiteral("C:\\测量数据"));
  EXPECT_EQ(seen.source, QStringLiteral("Codelist: COM3: 全站仪\\Codelists\\道路"));
  EXPECT_EQ(seen.name, QStringLiteral("测试点.crf"));
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "测试点.crf") << "the name the disk holds, in UTF-8";
}

TEST_F(ProgramTransferDialogsTest, TheJobDownloadTakesTheProposalAndTheFormatsNamesAsEachIsEncoded) {
  // The instrument's format names travel in code page 936.
  const std::vector<drivers::FormatEntry> formats = {
      {gbk("标准"), 0, 1, 1}, {"Tesk8", 2, 1, 1}, {gbk("坐标格式"), 3, 1, 1}};
  const struct {
    QString typed;
    int currentSlot;
    std::string wanted;
    int slot;
    const char* shot;
  } cases[] = {
      {QStringLiteral("测试点.crd"), 3, "测试点.crd", 3, "vexa-job-download-chinese.png"},
      // A current slot that is not offered: Enter takes the first offered format.
      {QString(), 7, "测量一.mdt", 0, "vexa-job-download-first-format.png"},
  };
  for (const auto& c : cases) {
    std::optional<drivers::FormatDownload> chosen;
    const Seen seen = answer(
        [&] { chosen = dialogs_.downloadWithFormat("Measurement Data: COM3\\Jobs\\测量一", folder_, "测量一", 363,
                                                   formats, c.currentSlot); },
        {c.typed, -1, c.shot});
    EXPECT_EQ(seen.target, QStringLiteral("C:\\测量数据"));
    EXPECT_EQ(seen.items, (QStringList{QStringLiteral("标准"), QStringLiteral("Tesk8"), QStringLiteral("坐标格式")}));
    ASSERT_TRUE(chosen) << c.shot;
    EXPECT_EQ(chosen->fileName, c.wanted);
    EXPECT_EQ(chosen->formatSlot, c.slot);
  }
}

TEST_F(ProgramTransferDialogsTest, TheCodeListUploadListsTheInstrumentsCodeListsDecoded) {
  const std::vector<drivers::ListedItem> codeLists = {{gbk("道路"), 1}, {"KERB", 4}};
  std::optional<int> chosen;
  const Seen seen = answer(
      [&] { chosen = dialogs_.upload("Codelist: C:\\测量数据\\道路.crf", "COM3: 全站仪\\Codelists",
                                     "Select a target codelist:", codeLists, 1); },
      {QString(), 1, "vexa-codelist-upload-chinese.png"});
  EXPECT_EQ(seen.source, QStringLiteral("Codelist: C:\\测量数据\\道路.crf"));
  EXPECT_EQ(seen.target, QStringLiteral("COM3: 全站仪\\Codelists"));
  EXPECT_EQ(seen.items, (QStringList{QStringLiteral("Codelist 1: 道路"), QStringLiteral("Codelist 2: KERB")}));
  EXPECT_EQ(chosen, 4);
}

TEST_F(ProgramTransferDialogsTest, TheFormatUploadOffersOnlyTheSlotsFromTwoOn) {
  const std::vector<drivers::FormatEntry> formats = {{"STD0", 0, 1, 1}, {"STD1", 1, 1, 1}, {gbk("格式甲"), 2, 1, 2},
                                                     {"F3", 3, 1, 3},   {"F4", 4, 1, 2}};
  std::optional<int> chosen;
  const Seen seen = answer(
      [&] { chosen = dialogs_.uploadFormat("Format File: C:\\测量数据\\格式.frt", "COM3: 全站仪\\Formats",
                                           "Select format to be replaced:", formats, 2); },
      {QString(), 2, "vexa-format-upload-chinese.png"});
  EXPECT_EQ(seen.items, (QStringList{QStringLiteral("Format File 1: 格式甲"), QStringLiteral("Format File 2: F3"),
                                     QStringLiteral("Format File 3: F4")}))
      << "the standard formats 0 and 1 are never offered";
  EXPECT_EQ(chosen, 4);
}

TEST_F(ProgramTransferDialogsTest, AFolderNameThatIsNotUtf8IsShownWithoutLosingTheRest) {
  std::optional<std::string> name;
  const Seen seen = answer([&] { name = dialogs_.download("Codelist", "C:\\\xff\xfe\\数据", "CODES"); },
                           {QString(), -1, "vexa-codelist-download-bad-name.png"});
  EXPECT_TRUE(seen.target.startsWith(QStringLiteral("C:\\"))) << seen.target.toStdString();
  EXPECT_TRUE(seen.target.endsWith(QStringLiteral("\\数据"))) << seen.target.toStdString();
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "CODES.crf");
}

}  // namespace
