// Every path that puts a PC file or folder on a card names its copy from the names in the card
// folder it goes to: two Chinese-named items are sent, one is removed on the PC, the other
// changed and sent again, and every card file but the changed item's own copies keeps its bytes.

#include "LevelInstrument.h"
#include "RemoteInstrument.h"

#include "platform/text/Codepage.h"

#include <filesystem>
#include <functional>
#include <map>

namespace drivers {
namespace {

namespace fs = std::filesystem;

using CardFiles = std::map<std::string, std::string>;  // path below the card -> bytes

CardFiles cardFiles(const std::string& card) {
  CardFiles out;
  for (const auto& e : fs::recursive_directory_iterator(card)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[fs::relative(e.path(), card).string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// One kind of item: how the PC holds it (files below the PC folder "上传") and its tree data.
struct Item {
  const char* what;
  int sourceData;
  std::vector<std::pair<std::string, std::string>> one, two;  // paths below 上传, bytes
  const char* oneName;                                        // the item sent: 上传\<oneName>
  const char* twoName;
};

const Item kItems[] = {
    {"files", tid::kFile, {{"测量记录一.txt", "第一行\r\n"}}, {{"测量记录二.txt", "第二行\r\n"}}, "测量记录一.txt",
     "测量记录二.txt"},
    {"folders with a subfolder",
     tid::kFolder,
     {{"测量文件夹一/DATA.TXT", "ONE\r\n"}, {"测量文件夹一/测量子文件夹/测量记录.txt", "ONE SUB\r\n"}},
     {{"测量文件夹二/DATA.TXT", "TWO\r\n"}, {"测量文件夹二/测量子文件夹/测量记录.txt", "TWO SUB\r\n"}},
     "测量文件夹一",
     "测量文件夹二"},
};

// send(pcPath, sourceData) sends one PC item to the card folder and waits for its end.
void resendKeepsEveryOtherCopy(const Item& item, const testsupport::TempDir& pc, const std::string& card,
                               platform::prompt::ScriptedPrompt& prompt,
                               const std::function<void(const std::string&, int)>& send) {
  SCOPED_TRACE(item.what);
  for (const auto& [path, bytes] : item.one) pc.write("上传/" + path, bytes);
  for (const auto& [path, bytes] : item.two) pc.write("上传/" + path, bytes);
  send(std::string("D:\\上传\\") + item.oneName, item.sourceData);
  const CardFiles afterOne = cardFiles(card);
  send(std::string("D:\\上传\\") + item.twoName, item.sourceData);
  const CardFiles before = cardFiles(card);
  ASSERT_EQ(before.size(), afterOne.size() * 2) << "each item has copies of its own";
  ASSERT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;

  fs::rename(pc.file(std::string("上传/") + item.twoName), pc.file(std::string("moved-") + item.twoName));
  for (const auto& [path, bytes] : item.one) pc.write("上传/" + path, bytes + "changed\r\n");
  for (std::size_t i = 0; i < afterOne.size(); ++i) prompt.queue(platform::prompt::Answer::Yes);
  send(std::string("D:\\上传\\") + item.oneName, item.sourceData);

  const CardFiles after = cardFiles(card);
  for (const auto& [path, bytes] : before) {
    ASSERT_EQ(after.count(path), 1u) << path;
    const std::string expected = afterOne.count(path) != 0 ? bytes + "changed\r\n" : bytes;
    EXPECT_EQ(after.at(path), expected) << path;
  }
  EXPECT_EQ(after.size(), before.size()) << "the copy sent again took no new name";
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>(afterOne.size(), 355u));
  for (const auto& m : prompt.shown()) {
    bool namesOwnCopy = false;
    for (const auto& [path, bytes] : afterOne) {
      std::string shown = platform::text::gbkToUtf8(path);
      std::replace(shown.begin(), shown.end(), '/', '\\');
      namesOwnCopy = namesOwnCopy || m.text.find(shown + "\n") != std::string::npos;
    }
    EXPECT_TRUE(namesOwnCopy) << "the question names the item's own copy: " << m.text;
  }
}

class OstraECardCopies : public testing::RemoteInstrumentTest {};

TEST_F(OstraECardCopies, ACopySentAgainReplacesOnlyItsOwnEarlierCopy) {
  for (const Item& item : kItems) {
    fs::create_directory(card.path() + "/JOBS");
    start();
    auto driver = openDriver();
    const std::string jobs = "COM7: OstraE\\Memory Card\\JOBS";
    resendKeepsEveryOtherCopy(item, pc, card.path(), prompt, [&](const std::string& pcPath, int sourceData) {
      ASSERT_EQ(driver->Transfer(pcPath, sourceData, jobs, tid::kCardFolder, child(port, "Memory Card"), 0), 1);
      ASSERT_TRUE(finish(*driver));
    });
    driver.reset();
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/JOBS");
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

class LevelCardCopies : public testing::LevelDriverTest {};

TEST_F(LevelCardCopies, ACopySentAgainReplacesOnlyItsOwnEarlierCopy) {
  for (const Item& item : kItems) {
    fs::create_directory(card.path() + "/GSI");
    start(testing::levelScenario(card.path(), internal.path()));
    {
      CArvelnew driver(host, &dialogs, &windows);
      ASSERT_EQ(build(driver), 1);
      const TreeItem gsi = child(driver.cardNode(), "GSI");
      resendKeepsEveryOtherCopy(item, pc, card.path(), prompt, [&](const std::string& pcPath, int sourceData) {
        ASSERT_EQ(driver.Transfer(pcPath, sourceData, "COM7: Levra 03\\Memory Card\\GSI", tid::kCardFolder, gsi, 0), 1);
        ASSERT_TRUE(finish(driver));
      });
    }
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/GSI");
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

}  // namespace
}  // namespace drivers
