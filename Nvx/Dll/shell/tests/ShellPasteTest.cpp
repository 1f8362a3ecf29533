// Pasting files from the clipboard into a folder: free names instead of replacing, cut
// moves and empties the clipboard, refusals (into itself, FIFOs, other machines' URIs).

#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellPaste.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pastes from one temporary folder into another and checks names, contents, what is left of the
// source, and the messages. The fixture puts a job.tesk into both folders, "new" in src and "old"
// in dst, so a paste of it into dst meets a taken name and the text tells which file is which.
// Data builds the clipboard contents that most tests hand straight to NvxPasteFiles. Failures
// gather in NvxShellFailures until show turns them into one prompt; ScriptedPrompt records it and
// therefore has to exist before show is called.
struct NameCase {
  const char* name;
  int n;
  const char* expected;
};

class PasteNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PasteNames, TheNumberGoesBeforeTheExtension) {
  EXPECT_EQ(NvxPasteCandidateName(GetParam().name, GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PasteNames,
                         ::testing::Values(NameCase{"job.tesk", 1, "job.tesk"}, NameCase{"job.tesk", 2, "job (2).tesk"},
                                           NameCase{"Old", 3, "Old (3)"}, NameCase{".hidden", 2, ".hidden (2)"},
                                           NameCase{"a.b.crf", 2, "a.b (2).crf"}, NameCase{"测量.frt", 2, "测量 (2).frt"}));

// A missing file gives an empty string and no error, so a comparison with the expected text fails
// as an ordinary expectation.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShellPasteTest : public ::testing::Test {
 protected:
  ShellPasteTest() {
    // The blank in "Day 1" is deliberate test data: the folder's name has to survive the recursive
    // copy unchanged.
    fs::create_directories(dir.path() + "/src/Survey/Day 1");
    std::ofstream(dir.path() + "/src/Survey/Day 1/line.tesk") << "points";
    std::ofstream(dir.path() + "/src/job.tesk") << "new";
    fs::create_directories(dir.path() + "/dst");
    std::ofstream(dir.path() + "/dst/job.tesk") << "old";
  }
  // Clipboard data naming the items (relative to the temporary folder), cut or copied.
  QMimeData& Data(const std::vector<std::string>& items, bool cut = false) {
    QList<QUrl> urls;
    // The list starts with the word cut or copy, followed by one encoded URI per line and no
    // newline at the end. This first word is what marks the data as a move.
    QByteArray list = cut ? "cut" : "copy";
    for (const std::string& item : items) {
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(dir.path() + "/" + item)));
      list += "\n" + urls.back().toEncoded();
    }
    data.setUrls(urls);
    data.setData("x-special/gnome-copied-files", list);
    // Hands out the fixture's own member, so each call overwrites what the call before it
    // returned.
    return data;
  }
  std::string P(const std::string& relative) const { return dir.path() + "/" + relative; }

  testsupport::TempDir dir;
  QMimeData data;
};

TEST_F(ShellPasteTest, ACopyNeverReplacesATakenName) {
  ASSERT_TRUE(NvxPasteFiles(Data({"src/job.tesk", "src/Survey"}), P("dst")));
  EXPECT_EQ(Read(P("dst/job.tesk")), "old");
  EXPECT_EQ(Read(P("dst/job (2).tesk")), "new");
  EXPECT_EQ(Read(P("dst/Survey/Day 1/line.tesk")), "points");
  EXPECT_TRUE(fs::exists(P("src/job.tesk"))) << "a copy keeps the original";
  // The first paste has taken the name Survey. A folder is numbered as a whole like a file, not
  // merged into the one already there.
  ASSERT_TRUE(NvxPasteFiles(Data({"src/Survey"}), P("dst")));
  EXPECT_TRUE(fs::exists(P("dst/Survey (2)/Day 1/line.tesk")));
}

TEST_F(ShellPasteTest, PastingIntoTheSameFolderMakesANumberedCopy) {
  // The original itself holds the name job.tesk in the target folder, so the copy gets the number
  // 2.
  ASSERT_TRUE(NvxPasteFiles(Data({"src/job.tesk"}), P("src")));
  EXPECT_EQ(Read(P("src/job (2).tesk")), "new");
}

TEST_F(ShellPasteTest, ACutMovesAndEmptiesTheClipboard) {
  auto* clip = new QMimeData;
  clip->setText("marker");
  // The clipboard takes ownership of clip, so the test must not delete it. Its marker text is
  // separate from the data pasted below; when it has gone, the paste emptied the clipboard itself.
  QApplication::clipboard()->setMimeData(clip);
  ASSERT_TRUE(NvxPasteFiles(Data({"src/job.tesk", "src/Survey"}, true), P("dst")));
  EXPECT_FALSE(fs::exists(P("src/job.tesk")));
  EXPECT_FALSE(fs::exists(P("src/Survey")));
  EXPECT_EQ(Read(P("dst/job (2).tesk")), "new");
  EXPECT_EQ(Read(P("dst/job.tesk")), "old");
  EXPECT_TRUE(fs::exists(P("dst/Survey/Day 1/line.tesk")));
  const QMimeData* now = QApplication::clipboard()->mimeData();
  // An emptied clipboard may give a null pointer or data without text, and both count as empty.
  EXPECT_TRUE(!now || !now->hasText());
}

TEST_F(ShellPasteTest, AFolderNeverGoesIntoItself) {
  // A recursive copy into a folder below its own source would keep meeting the files it had just
  // made. Both a deeper folder and the source itself are tried as the target, and then the deeper
  // one again as a cut.
  EXPECT_FALSE(NvxPasteFiles(Data({"src/Survey"}), P("src/Survey/Day 1")));
  EXPECT_FALSE(NvxPasteFiles(Data({"src/Survey"}), P("src/Survey")));
  NvxShellFailures failures;
  EXPECT_FALSE(NvxPasteFiles(Data({"src/Survey"}, true), P("src/Survey/Day 1"), &failures));
  EXPECT_EQ(failures.count(), 1u);
  // Counts the entries after all the refused attempts: only line.tesk may be there, so no
  // half-made copy was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(P("src/Survey/Day 1")), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(P("src/Survey/Day 1/line.tesk")));
}

TEST_F(ShellPasteTest, FifosAndOtherMachinesAreRefusedTheRestArrives) {
  // Opening a FIFO to read its contents would wait for a writer, so it has to be recognised by its
  // type before any copying starts.
  ASSERT_EQ(::mkfifo(P("src/pipe").c_str(), 0600), 0);
  Data({"src/pipe", "src/job.tesk"});
  // Only the URL list gets the remote address; the list with the word copy still names two items.
  // The failure expected for the remote file therefore depends on the URLs being read.
  QList<QUrl> urls = data.urls();
  urls.push_back(QUrl("sftp://station/home/job.tesk"));
  data.setUrls(urls);
  platform::prompt::ScriptedPrompt prompt;
  NvxShellFailures failures;
  // False means that at least one item failed, not that nothing arrived: job.tesk is pasted all
  // the same.
  EXPECT_FALSE(NvxPasteFiles(data, P("dst"), &failures));
  EXPECT_FALSE(fs::exists(P("dst/pipe")));
  EXPECT_EQ(Read(P("dst/job (2).tesk")), "new");
  failures.show({IDS_NVX_SHELL_NOT_PASTED, IDS_NVX_SHELL_MANY_NOT_PASTED}, nullptr);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_MANY_NOT_PASTED});
  // The number is 2 because job.tesk succeeded. The remote address comes first although it was
  // added last, so the lines do not follow the clipboard's order.
  EXPECT_EQ(prompt.shown().at(0).text, NvxShellFilledText(IDS_NVX_SHELL_MANY_NOT_PASTED, {"2"}) +
                                           "\n\"sftp://station/home/job.tesk\": " +
                                           NvxShellText(IDS_NVX_SHELL_PASTE_ELSEWHERE) + "\n\"" +
                                           platform::fs::nativeToDrive(P("src/pipe")) +
                                           "\": " + NvxShellText(IDS_NVX_SHELL_PASTE_NO_FILE));
}

// A name in GBK bytes (no UTF-8) goes to the clipboard and comes back by its bytes.
TEST_F(ShellPasteTest, ANameInGbkBytesIsCopiedAndPastedByItsBytes) {
  // The last byte before the extension, 0x5C, is the same as an ASCII backslash. Treating it as a
  // path separator would split the name in two.
  const std::string name = "\xCA\xFD\xBE\xDD \x81\x5C.tesk";
  std::ofstream(P("src/" + name)) << "gbk";
  const std::string drivePath = platform::fs::nativeToDrive(P("src/" + name));
  ASSERT_FALSE(drivePath.empty());
  ASSERT_TRUE(NvxShellHelper::ProcessContextMenuCommand(drivePath, "copy", nullptr));
  // Uses what the copy command really put on the clipboard instead of Data, so writing and reading
  // the URI are tested together.
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_NE(copied, nullptr);
  ASSERT_TRUE(NvxClipboardHasFiles(copied));
  NvxShellFailures failures;
  EXPECT_TRUE(NvxPasteFiles(*copied, P("dst"), &failures));
  EXPECT_EQ(failures.count(), 0u);
  EXPECT_EQ(Read(P("dst/" + name)), "gbk");
  EXPECT_EQ(Read(P("src/" + name)), "gbk");
  std::vector<std::string> arrived;
  for (const auto& entry : fs::directory_iterator(P("dst"))) arrived.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted first. Strings compare by
  // unsigned bytes, which puts "job.tesk" before a name starting with 0xCA.
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"job.tesk", name}));
}

// A clipboard of other machines' files alone pastes nothing and says why.
TEST_F(ShellPasteTest, OnlyOtherMachinesFilesAreNamedAsNotPasted) {
  data.setUrls({QUrl("sftp://station/home/job.tesk")});
  platform::prompt::ScriptedPrompt prompt;
  NvxShellFailures failures;
  EXPECT_FALSE(NvxPasteFiles(data, P("dst"), &failures));
  EXPECT_EQ(failures.count(), 1u);
  failures.show({IDS_NVX_SHELL_NOT_PASTED, IDS_NVX_SHELL_MANY_NOT_PASTED}, nullptr);
  // One failure uses the message that holds the name and the reason itself; the one with a number
  // and a line for each item is for several.
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{IDS_NVX_SHELL_NOT_PASTED});
  EXPECT_EQ(prompt.shown().at(0).text, NvxShellFilledText(IDS_NVX_SHELL_NOT_PASTED, {"sftp://station/home/job.tesk",
                                                                                  NvxShellText(IDS_NVX_SHELL_PASTE_ELSEWHERE)}));
  EXPECT_EQ(Read(P("dst/job.tesk")), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(P("dst")), fs::directory_iterator()), 1);
}

// The system's reason reads as the program's other messages read it: in Chinese where its
// resources are Chinese.
TEST_F(ShellPasteTest, TheSystemsReasonReadsInTheProgramsLanguage) {
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  platform::prompt::ScriptedPrompt prompt;
  NvxShellFailures failures;
  failures.addError(P("src/job.tesk"), ENOSPC);
  failures.show({IDS_NVX_SHELL_NOT_PASTED, IDS_NVX_SHELL_MANY_NOT_PASTED}, nullptr);
  // The message around the reason reads in the program's language too.
  const std::string expected = NvxShellFilledText(IDS_NVX_SHELL_NOT_PASTED, {P("src/job.tesk"), "设备上没有空间"});
  // The language is shared by the whole program, so it is set back before the first ASSERT, which
  // could leave the test early. The expected text has to be built before this point, while Chinese
  // is still set.
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown().at(0).text, expected);
  // Both texts come from the same lookup, so they would also agree if both fell back to English.
  // This check rules that out.
  EXPECT_EQ(expected.find("was not"), std::string::npos) << expected;
}

// Several items that failed: each item's line reads in the program's language too.
TEST_F(ShellPasteTest, EachItemsLineReadsInTheProgramsLanguage) {
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  platform::prompt::ScriptedPrompt prompt;
  NvxShellFailures failures;
  failures.addError(P("src/job.tesk"), ENOSPC);
  failures.addReason(P("src/pipe"), IDS_NVX_SHELL_PASTE_NO_FILE);
  failures.show({IDS_NVX_SHELL_NOT_PASTED, IDS_NVX_SHELL_MANY_NOT_PASTED}, nullptr);
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  ASSERT_EQ(prompt.shown().size(), 1u);
  const std::string text = prompt.shown().at(0).text;
  // The quotation marks and the colon are Chinese as well, and the last check makes sure that the
  // English quote and colon appear nowhere.
  EXPECT_NE(text.find("“" + P("src/job.tesk") + "”：设备上没有空间"), std::string::npos) << text;
  EXPECT_NE(text.find("“" + P("src/pipe") + "”：只能粘贴文件、文件夹和链接"), std::string::npos) << text;
  EXPECT_EQ(text.find("\": "), std::string::npos) << text;
}

TEST_F(ShellPasteTest, ALinkIsCopiedAsALink) {
  fs::create_directory_symlink(P("src/Survey"), P("src/Link"));
  ASSERT_TRUE(NvxPasteFiles(Data({"src/Link"}), P("dst")));
  // is_symlink looks at the entry itself, so a copied folder with the same contents would fail
  // here.
  EXPECT_TRUE(fs::is_symlink(P("dst/Link")));
}

TEST_F(ShellPasteTest, NoFilesOrNoFolderPastesNothing) {
  QMimeData text;
  text.setText(QString::fromStdString(P("src/job.tesk")));
  EXPECT_FALSE(NvxClipboardHasFiles(&text));
  EXPECT_FALSE(NvxClipboardHasFiles(nullptr));
  EXPECT_FALSE(NvxPasteFiles(text, P("dst")));
  EXPECT_FALSE(NvxPasteFiles(Data({"src/job.tesk"}), P("dst/missing")));
  EXPECT_FALSE(NvxPasteFiles(Data({"src/job.tesk"}), P("dst/job.tesk")));
  // The fixture's data still holds the copy list from the last Data call. The cut check has to
  // come last, because its call overwrites that list.
  EXPECT_TRUE(NvxClipboardHasFiles(&data));
  EXPECT_FALSE(NvxClipboardFilesCut(data));
  EXPECT_TRUE(NvxClipboardFilesCut(Data({"src/job.tesk"}, true)));
}

}  // namespace
