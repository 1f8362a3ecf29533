// Every path that puts a PC file or folder on a card names its copy from the names in the card
// folder it goes to: two Chinese-named items are sent, one is removed on the PC, the other
// changed and sent again, and every card file but the changed item's own copies keeps its bytes.
// Names whose GBK forms lose characters get short names with a tail, as Windows gives them.

#include "LevelInstrument.h"
#include "RemoteInstrument.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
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

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One kind of item: how the PC holds it (files below the PC folder "上传"), its tree data, the
// card folder it goes to, and whether it is converted on its way (an interchange file of
// fixpoints for the Tesk folder: the user says Yes to the conversion each time).
struct Item {
  const char* what;
  int sourceData;
  std::vector<std::pair<std::string, std::string>> one, two;  // paths below 上传, bytes
  const char* oneName;                                        // the item sent: 上传\<oneName>
  const char* twoName;
  const char* cardFolder;
  bool converted;
};

const std::vector<Item>& items() {
  static const std::string points = fixture("codelist/points-metres.ivr");
  static const std::vector<Item> table = {
      {"files", tid::kFile, {{"测量记录一.txt", "第一行\r\n"}}, {{"测量记录二.txt", "第二行\r\n"}}, "测量记录一.txt",
       "测量记录二.txt", "DATA", false},
      {"folders with a subfolder",
       tid::kFolder,
       {{"测量文件夹一/DATA.TXT", "ONE\r\n"}, {"测量文件夹一/测量子文件夹/测量记录.txt", "ONE SUB\r\n"}},
       {{"测量文件夹二/DATA.TXT", "TWO\r\n"}, {"测量文件夹二/测量子文件夹/测量记录.txt", "TWO SUB\r\n"}},
       "测量文件夹一",
       "测量文件夹二",
       "DATA",
       false},
      {"interchange files converted for the Tesk folder", tid::kFile, {{"测量点文件一.ivr", points}},
       {{"测量点文件二.ivr", points}}, "测量点文件一.ivr", "测量点文件二.ivr", "Tesk", true},
      // Names whose GBK forms lose characters ("a_.txt" for both): never their own short names.
      {"files GBK cannot name", tid::kFile, {{"a📍.txt", "PIN\r\n"}}, {{"a🔥.txt", "FIRE\r\n"}}, "a📍.txt", "a🔥.txt",
       "OUT", false},
      {"files named in bytes that are no text", tid::kFile, {{"\xFF\x80.txt", "ONE\r\n"}}, {{"\xFF\x81.txt", "TWO\r\n"}},
       "\xFF\x80.txt", "\xFF\x81.txt", "OUT", false},
      {"folders GBK cannot name", tid::kFolder, {{"d📍/DATA.TXT", "ONE\r\n"}}, {{"d🔥/DATA.TXT", "TWO\r\n"}}, "d📍", "d🔥",
       "OUT", false},
      {"interchange files GBK cannot name converted for the Tesk folder", tid::kFile, {{"p📍.ivr", points}},
       {{"p🔥.ivr", points}}, "p📍.ivr", "p🔥.ivr", "Tesk", true},
  };
  return table;
}

// The changed form of an item's file: text gets a line more, an interchange file of
// fixpoints a point moved by a metre.
std::string changed(const Item& item, const std::string& bytes) {
  if (!item.converted) return bytes + "changed\r\n";
  std::string moved = bytes;
  moved.replace(moved.find("1000.5"), 6, "1001.5");
  return moved;
}

std::vector<platform::prompt::Message> replaceQuestions(const platform::prompt::ScriptedPrompt& prompt) {
  std::vector<platform::prompt::Message> out;
  for (const auto& m : prompt.shown())
    if (m.stringId == 355) out.push_back(m);
  return out;
}

// send(pcPath, sourceData) sends one PC item to the card folder and waits for its end.
void resendKeepsEveryOtherCopy(const Item& item, const testsupport::TempDir& pc, const std::string& card,
                               platform::prompt::ScriptedPrompt& prompt,
                               const std::function<void(const std::string&, int)>& send) {
  SCOPED_TRACE(item.what);
  using platform::prompt::Answer;
  for (const auto& [path, bytes] : item.one) pc.write("上传/" + path, bytes);
  for (const auto& [path, bytes] : item.two) pc.write("上传/" + path, bytes);
  if (item.converted) prompt.queue(Answer::Yes);
  send(std::string("D:\\上传\\") + item.oneName, item.sourceData);
  const CardFiles afterOne = cardFiles(card);
  if (item.converted) prompt.queue(Answer::Yes);
  send(std::string("D:\\上传\\") + item.twoName, item.sourceData);
  const CardFiles before = cardFiles(card);
  ASSERT_EQ(before.size(), afterOne.size() * 2) << "each item has copies of its own";
  ASSERT_TRUE(replaceQuestions(prompt).empty()) << replaceQuestions(prompt).front().text;

  fs::rename(pc.file(std::string("上传/") + item.twoName), pc.file(std::string("moved-") + item.twoName));
  for (const auto& [path, bytes] : item.one) pc.write("上传/" + path, changed(item, bytes));
  if (item.converted) prompt.queue(Answer::Yes);
  for (std::size_t i = 0; i < afterOne.size(); ++i) prompt.queue(Answer::Yes);
  send(std::string("D:\\上传\\") + item.oneName, item.sourceData);

  const CardFiles after = cardFiles(card);
  for (const auto& [path, bytes] : before) {
    ASSERT_EQ(after.count(path), 1u) << path;
    if (afterOne.count(path) == 0) EXPECT_EQ(after.at(path), bytes) << "another item's copy keeps its bytes: " << path;
    else if (item.converted) EXPECT_NE(after.at(path), bytes) << "the item's own copy is replaced: " << path;
    else EXPECT_EQ(after.at(path), changed(item, bytes)) << "the item's own copy is replaced: " << path;
  }
  EXPECT_EQ(after.size(), before.size()) << "the copy sent again took no new name";
  const std::vector<platform::prompt::Message> questions = replaceQuestions(prompt);
  ASSERT_EQ(questions.size(), afterOne.size());
  for (const auto& m : questions) {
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
  for (const Item& item : items()) {
    fs::create_directory(card.path() + "/" + item.cardFolder);
    start();
    auto driver = openDriver();
    const std::string folder = std::string("COM7: OstraE\\Memory Card\\") + item.cardFolder;
    resendKeepsEveryOtherCopy(item, pc, card.path(), prompt, [&](const std::string& pcPath, int sourceData) {
      ASSERT_EQ(driver->Transfer(pcPath, sourceData, folder, tid::kCardFolder, child(port, "Memory Card"), 0), 1);
      ASSERT_TRUE(finish(*driver));
    });
    driver.reset();
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/" + item.cardFolder);
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

// The notes of which card entry holds which copy outlive the program: sent again after a new
// start, a copy still replaces its own earlier copy.
TEST_F(OstraECardCopies, ACopySentAgainAfterANewStartReplacesItsOwnEarlierCopy) {
  const Item& files = items().front();
  fs::create_directory(card.path() + "/" + files.cardFolder);
  start();
  auto driver = openDriver();
  const std::string folder = std::string("COM7: OstraE\\Memory Card\\") + files.cardFolder;
  int sends = 0;
  resendKeepsEveryOtherCopy(files, pc, card.path(), prompt, [&](const std::string& pcPath, int sourceData) {
    if (++sends == 3) {
      driver.reset();  // the program ends; a new one opens the port
      tree = MemoryTree();
      driver = openDriver();
    }
    ASSERT_EQ(driver->Transfer(pcPath, sourceData, folder, tid::kCardFolder, child(port, "Memory Card"), 0), 1);
    ASSERT_TRUE(finish(*driver));
  });
}

class LevelCardCopies : public testing::LevelDriverTest {};

TEST_F(LevelCardCopies, ACopySentAgainReplacesOnlyItsOwnEarlierCopy) {
  for (const Item& item : items()) {
    fs::create_directory(card.path() + "/" + item.cardFolder);
    start(testing::levelScenario(card.path(), internal.path()));
    {
      CArvelnew driver(host, &dialogs, &windows);
      ASSERT_EQ(build(driver), 1);
      const TreeItem node = child(driver.cardNode(), item.cardFolder);
      const std::string folder = std::string("COM7: Levra 03\\Memory Card\\") + item.cardFolder;
      resendKeepsEveryOtherCopy(item, pc, card.path(), prompt, [&](const std::string& pcPath, int sourceData) {
        ASSERT_EQ(driver.Transfer(pcPath, sourceData, folder, tid::kCardFolder, node, 0), 1);
        ASSERT_TRUE(finish(driver));
      });
    }
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/" + item.cardFolder);
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

// What one run sends, and what the card and the PC hold after it.
struct Sent {
  std::vector<std::pair<std::string, std::string>> files;  // below the PC folder 上传: path, bytes
  const char* item;                                        // the item sent: 上传\<item>
  int sourceData;
  int moveFlag;
  std::vector<std::string> onTheCard;  // the bytes the card's folder holds after the run, sorted
};

std::vector<std::string> sortedContents(const CardFiles& files) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : files) out.push_back(bytes);
  std::sort(out.begin(), out.end());
  return out;
}

// One run, several PC items whose card names would fold to one (names that differ in case
// only, "测量" in UTF-8 and in GBK bytes, folders too): each has a copy of its own on the card
// and no question asks about the run's own copies. An empty PC file is not sent and fails
// nothing; in a move it stays on the PC, and so does its folder (a move removes a PC item only
// when all of it arrived). The run's outcome is done.
const std::vector<Sent>& sends() {
  static const std::string gbk = "\xB2\xE2\xC1\xBF";  // "测量" in GBK bytes
  static const std::vector<Sent> table = {
      {{{"twins/Case.txt", "case a\r\n"},
        {"twins/case.txt", "case b\r\n"},
        {"twins/测量.txt", "utf-8 twin\r\n"},
        {"twins/" + gbk + ".txt", "gbk twin\r\n"},
        {"twins/Sub/f.txt", "in Sub\r\n"},
        {"twins/sub/f.txt", "in sub\r\n"}},
       "twins",
       tid::kFolder,
       0,
       {"case a\r\n", "case b\r\n", "gbk twin\r\n", "in Sub\r\n", "in sub\r\n", "utf-8 twin\r\n"}},
      {{{"some/a.txt", "not empty\r\n"}, {"some/empty.txt", ""}}, "some", tid::kFolder, 0, {"not empty\r\n"}},
      {{{"empty.txt", ""}}, "empty.txt", tid::kFile, 0, {}},
      {{{"empty.txt", ""}}, "empty.txt", tid::kFile, 1, {}},
      {{{"some/a.txt", "not empty\r\n"}, {"some/empty.txt", ""}}, "some", tid::kFolder, 1, {"not empty\r\n"}},
  };
  return table;
}

void sendOnce(const Sent& sent, const testsupport::TempDir& pc, const std::string& cardFolder,
              platform::prompt::ScriptedPrompt& prompt, const std::function<int(const std::string&, int, int)>& send) {
  SCOPED_TRACE(std::string(sent.item) + (sent.moveFlag == 1 ? ", moved" : ""));
  for (const auto& [path, bytes] : sent.files) pc.write("上传/" + path, bytes);
  EXPECT_EQ(send(std::string("D:\\上传\\") + sent.item, sent.sourceData, sent.moveFlag), 0)
      << "the run's outcome is done";
  EXPECT_TRUE(replaceQuestions(prompt).empty()) << replaceQuestions(prompt).front().text;
  EXPECT_EQ(sortedContents(cardFiles(cardFolder)), sent.onTheCard);
  // Every PC file stays: a copy keeps them, and a move leaves an item that did not arrive
  // whole (the empty file, and so its folder).
  for (const auto& [path, bytes] : sent.files) EXPECT_EQ(pc.read("上传/" + path), bytes) << path;
}

TEST_F(OstraECardCopies, OneRunGivesEachItemACopyOfItsOwnAndAnEmptyFileFailsNothing) {
  for (const Sent& sent : sends()) {
    fs::create_directory(card.path() + "/OUT");
    start();
    auto driver = openDriver();
    sendOnce(sent, pc, card.path() + "/OUT", prompt, [&](const std::string& pcPath, int sourceData, int moveFlag) {
      driver->ExpectOutcome();
      EXPECT_EQ(driver->Transfer(pcPath, sourceData, "COM7: OstraE\\Memory Card\\OUT", tid::kCardFolder,
                                 child(port, "Memory Card"), moveFlag),
                1);
      EXPECT_TRUE(finish(*driver));
      return driver->lastAborted();
    });
    driver.reset();
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/OUT");
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

TEST_F(LevelCardCopies, OneRunGivesEachItemACopyOfItsOwnAndAnEmptyFileFailsNothing) {
  for (const Sent& sent : sends()) {
    fs::create_directory(card.path() + "/OUT");
    start(testing::levelScenario(card.path(), internal.path()));
    {
      CArvelnew driver(host, &dialogs, &windows);
      ASSERT_EQ(build(driver), 1);
      const TreeItem node = child(driver.cardNode(), "OUT");
      sendOnce(sent, pc, card.path() + "/OUT", prompt, [&](const std::string& pcPath, int sourceData, int moveFlag) {
        driver.ExpectOutcome();
        EXPECT_EQ(driver.Transfer(pcPath, sourceData, "COM7: Levra 03\\Memory Card\\OUT", tid::kCardFolder, node,
                                  moveFlag),
                  1);
        EXPECT_TRUE(finish(driver));
        return driver.lastAborted();
      });
    }
    instrument->stop();
    COM_End();
    tree = MemoryTree();
    fs::remove_all(card.path() + "/OUT");
    fs::remove_all(pc.path() + "/上传");
    prompt.clear();
  }
}

}  // namespace
}  // namespace drivers
