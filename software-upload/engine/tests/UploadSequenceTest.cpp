// The whole upload sequence and the configuration save against the simulated instrument.

#include "SimulatedUpload.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace upload::testing {
namespace {

using nlohmann::json;
using platform::prompt::Answer;

// The result is one string, the folder followed by each name behind a ">", in the order given:
// {"a.bin", "b.bin"} gives the fixtures folder + ">a.bin>b.bin". Files lying anywhere else need a
// list built by hand, as the tests that write into pc do.
std::string fileList(std::initializer_list<const char*> names) {
  std::string list = kTransferFixtures;
  for (const char* n : names) list += std::string(">") + n;
  return list;
}

// The healthy base scenario that the upload tests change key by key. In limits the first three
// numbers are the lower version and the last three the upper one. Only ENGLISH and the character
// set LATIN are present, and the system language tests depend on that. The extra brace level
// around languages and charSets makes each an array holding one object; with one level less it
// would become a plain object.
json familyOne() {
  return json{{"version", {2, 20, 0}},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}}};
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

class UploadSequence : public SimulatedUpload {};

TEST_F(UploadSequence, ARealisticPackageOnFamilyOneThenASystemImageAlone) {
  start(familyOne());
  // The order of the list mixes program, text modules, application, font, EDM and configuration
  // files, so one run passes through every kind of transfer checked below.
  auto e = engine(1, false, 19200,
                  fileList({"survey.bin", "survey_en.bin", "survey_de.bin", "survey_fi.bin", "survey.app", "font3.bin",
                            "edm105.bin", "CONFIG1.TLF", "MYCONF.LNG", "myparams.par"}));
  EXPECT_EQ(e->UploadFiles(true), 0);
  EXPECT_FALSE(e->IsProgressWindowOpen());
  // The steps the dialog showed.
  for (const char* step : {"step 初始化 Linkor.", "step 正在加载： survey.bin", "step 正在加载： survey_de.bin",
                           "step 正在加载： font3.bin", "step 正在加载： edm105.bin", "step survey.app"})
    EXPECT_TRUE(sink.saw(step)) << step;
  // One snapshot serves the checks that follow. It is const, so operator[] adds no missing key and
  // needs the key to be there; where a key may be absent, the tests ask contains() instead.
  const json state = peer->state();
  bool survey = false;
  // The programs are searched by name rather than by index, so the check does not depend on how
  // many programs the instrument lists or in which order.
  for (const json& p : state["programs"]) survey = survey || p["name"] == "SURVEY";
  EXPECT_TRUE(survey);
  // Three text modules of SURVEY (handle 1 + 5), one per language slot.
  ASSERT_EQ(state["languages"].size(), 3u);
  // The instrument began with one language, so three entries mean two were added. Each must hold
  // exactly module 6; a module stored twice or in the wrong slot would change one of the arrays.
  for (const json& l : state["languages"]) EXPECT_EQ(l["modules"], json::array({6})) << l.dump();
  EXPECT_NE(state["charSets"].dump().find("FONT3"), std::string::npos);
  EXPECT_EQ(state["loaders"]["edm"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
  EXPECT_TRUE(exists(internal.path() + "/APP/survey.app"));
  // Configuration files do not keep their PC names. MYCONF.LNG arrives as CONFIG1._1 and
  // myparams.par as PARAM1.PAR, numbered after configuration 1.
  EXPECT_TRUE(exists(internal.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_TRUE(exists(internal.path() + "/CONF/CONFIG1._1"));
  EXPECT_TRUE(exists(internal.path() + "/CONF/PARAM1.PAR"));
  // Either place in the state will do. dump() escapes each backslash, so the path
  // C:\CONF\PARAM1.PAR appears in the text with doubled backslashes, and the C++ literal needs
  // four for each one.
  EXPECT_EQ(state["parametersLoaded"].dump().find("PARAM1.PAR") != std::string::npos ||
                state.dump().find("C:\\\\CONF\\\\PARAM1.PAR") != std::string::npos,
            true);
  // The restart request is recorded once, at the end of a complete upload. The failure tests use
  // the absence of this key as their sign that the sequence stopped short of it.
  EXPECT_EQ(state["reinit"], json::array({3}));
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61209});
  EXPECT_EQ(prompt.shown().back().icon, platform::prompt::Icon::Information) << "a success is no warning";

  // The system image goes alone at 9600, after the question naming its file.
  prompt.clear();
  // The answer must be queued before UploadFiles runs, because the question is put from inside
  // that call.
  prompt.queue(Answer::Yes);
  // There is no new start() here, so this second engine meets the same instrument with everything
  // the first upload left on it.
  auto image = engine(1, false, 9600, fileList({"sys104.bin"}));
  EXPECT_EQ(image->UploadFiles(true), 0);
  const auto shownMessages = prompt.shown();
  // The indexed checks below need both entries, hence ASSERT. The clear() above makes index 0 the
  // question and index 1 the closing message of this upload alone.
  ASSERT_EQ(shownMessages.size(), 2u);
  EXPECT_EQ(shownMessages[0].stringId, 61247u);
  EXPECT_NE(shownMessages[0].text.find(" sys104.bin"), std::string::npos);
  EXPECT_EQ(shownMessages[1].stringId, 61244u);
  EXPECT_EQ(peer->state()["loaders"]["system"]["closed"], 1);
  // Still the single entry of the first upload: sending a system image adds no restart request of
  // its own.
  EXPECT_EQ(peer->state()["reinit"], json::array({3}));
}

// The first test loads the same program with three text modules, so it is the fourth entry,
// survey_en.bin again, that makes this list fail. The exact list of ids also proves that no
// success message follows the refusal.
TEST_F(UploadSequence, ARefusedListIsNoSuccess) {
  start(familyOne());
  // Four text modules for one program: the list is refused with 61210.
  auto e = engine(1, false, 19200,
                  fileList({"survey.bin", "survey_en.bin", "survey_de.bin", "survey_fi.bin", "survey_en.bin"}));
  EXPECT_EQ(e->UploadFiles(true), 8);
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61210});
  EXPECT_FALSE(peer->state().contains("reinit"));
}

// The result has to keep the first failure: 24 is returned although the next file loads. The test
// also pins that a refused file does not end the run, while the success message and the restart
// request are both withheld.
TEST_F(UploadSequence, AnEarlierFailureIsNotHiddenByALaterSuccess) {
  // A Palbasic program without its interpreter is refused (24); the C program after it loads.
  start(familyOne());
  auto e = engine(1, false, 19200, fileList({"pbapp.bin", "survey.bin"}));
  EXPECT_EQ(e->UploadFiles(true), 24);
  EXPECT_FALSE(loaded("SURVEY").is_null());
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61263});
  EXPECT_FALSE(peer->state().contains("reinit"));
}

// Two files are listed, but 61401 appears once and names the first, CONFIG1.TLF. The general 61208
// then closes the upload, and the order of the two ids is part of the check.
TEST_F(UploadSequence, AFailingWriteDuringTheConfigurationCopyIsReported) {
  start(familyOne(), json{{"faults", {{{"call", "FIL_Write"}, {"kind", "status"}, {"status", 3928}}}}});
  auto e = engine(1, false, 19200, fileList({"CONFIG1.TLF", "MYCONF.LNG"}));
  EXPECT_EQ(e->UploadFiles(true), 8);
  EXPECT_EQ(shownIds(), (std::vector<unsigned>{61401, 61208}));
  EXPECT_NE(prompt.shown()[0].text.find("CONFIG1.TLF"), std::string::npos);
  EXPECT_FALSE(peer->state().contains("reinit"));
}

TEST_F(UploadSequence, EachFaultGivesItsMessageAndNoSuccess) {
  // One row per fault. Captions are compared from the first message on and must match exactly,
  // while textPart may turn up in any message, so further messages are allowed.
  struct Case {
    const char* what;
    json upload;  // merged into the family-one instrument
    std::vector<const char*> files;
    int result;
    std::vector<std::string> captions;  // of the first messages
    const char* textPart;              // in one of the messages
  };
  // The version limits row is the odd one: it returns 0, yet shows a message and no success. Its
  // limits {2, 0, 0, 2, 9, 0} are printed without the third number of each half, as "(2.0 - 2.9)".
  // A new row therefore needs its result stated on its own; it cannot be inferred from the
  // presence of a message.
  const std::vector<Case> cases = {
      {"refused object", {{"faults", {{{"call", "LDR_OpenTransfer_C_Fx"}, {"kind", "status"}, {"status", 2063}}}}},
       {"survey.bin"}, 8, {"LDR_OpenTransfer"}, "上载的文件格式未知"},
      {"time-out mid-block",
       {{"faults", {{{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", "silence"}, {"times", 100}}}}},
       {"survey.bin"}, 8, {"LDR_Transfer"}, "Return Code: "},
      {"battery", {{"power", {{"path", 0}, {"volts", 5.2}}}}, {"fw204.bin"}, 8, {"电池电量低"}, "电池电量太低"},
      {"version limits", {{"limits", {2, 0, 0, 2, 9, 0}}}, {"newapp.bin"}, 0, {""}, "(2.0 - 2.9)"},
      {"wrong board", {{"memory", {{"flashKind", 1}, {"ramKind", 4}}}}, {"s0000.sys"}, 8, {""}, "for small boards"},
  };
  for (const Case& c : cases) {
    json upload = familyOne();
    // merge_patch merges objects key by key but replaces arrays whole. A patch of memory with only
    // flashKind and ramKind keeps info from familyOne, while a patch of limits must give all six
    // numbers.
    upload.merge_patch(c.upload);
    start(upload);
    prompt.clear();
    // The prompt and this counter live in the fixture and outlast a loop pass, so both are reset;
    // otherwise a later row would count the notices of an earlier one.
    windows.noticesShown = 0;
    std::string list = kTransferFixtures;
    for (const char* f : c.files) list += std::string(">") + f;
    auto e = engine(1, false, 19200, list);
    EXPECT_EQ(e->UploadFiles(true), c.result) << c.what;
    const auto messages = prompt.shown();
    // ASSERT guards the indexing below: with fewer messages than captions, messages[i] would run
    // past the end.
    ASSERT_GE(messages.size(), c.captions.size()) << c.what;
    for (std::size_t i = 0; i < c.captions.size(); ++i) EXPECT_EQ(messages[i].caption, c.captions[i]) << c.what;
    bool found = false;
    for (const auto& m : messages) found = found || m.text.find(c.textPart) != std::string::npos;
    EXPECT_TRUE(found) << c.what;
    // These two checks hold for every row, including the one whose result is 0: no success message
    // and no restart request.
    EXPECT_FALSE(shown(61209)) << c.what;
    EXPECT_FALSE(peer->state().contains("reinit")) << c.what;
    // what is a const char*, and == on two of those compares addresses, so one side is made a
    // std::string to compare the text.
    if (std::string(c.what) == "time-out mid-block") {
      EXPECT_EQ(windows.noticesShown, 1);
      EXPECT_EQ(peer->count("LDR_CancelTransfer"), 2);
      // A program cut off in the middle of its transfer must not remain on the instrument as a
      // loaded one.
      EXPECT_TRUE(loaded("SURVEY").is_null());
    }
  }
}

// familyOne has only LATIN; the next test adds NORDIC and the same file loads, so the missing
// character set is the sole cause here. The second message has id 0, which is why it is recognised
// by its caption. No text transfer is ever opened, so the instrument's languages stay untouched.
TEST_F(UploadSequence, ASystemLanguageWithoutItsCharacterSetIsReportedAtTheEnd) {
  start(familyOne());
  auto e = engine(1, false, 19200, fileList({"norsk.bin"}));
  EXPECT_EQ(e->UploadFiles(true), 2307);
  EXPECT_EQ(shownIds(), (std::vector<unsigned>{61251, 0}));
  EXPECT_EQ(captions().back(), "TransferFileFromPc2Sensor");
  EXPECT_EQ(peer->count("LDR_OpenTransfer_TXT_Fx"), 0);
  EXPECT_FALSE(peer->state().contains("reinit"));
}

// A system language's text module names no program: the file's handle (2000) goes as the
// program handle, the language gets a free slot and keeps module 2; loaded again, the old
// module is deleted first and the slot still holds one.
TEST_F(UploadSequence, ASystemLanguageIsLoadedIntoAFreeSlotAndAgainOverItsOldModule) {
  json upload = familyOne();
  // push_back adds to the array, so LATIN stays. Assigning to charSets would drop it.
  upload["charSets"].push_back(json{{"id", 5}, {"name", "NORDIC"}});
  start(upload);
  // start() lies outside the loop: run 1 has to find the module that run 0 loaded.
  for (int run = 0; run < 2; ++run) {
    prompt.clear();
    auto e = engine(1, false, 19200, fileList({"norsk.bin"}));
    EXPECT_EQ(e->UploadFiles(true), 0) << run;
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61209}) << run;
    const json state = peer->state();
    // ENGLISH and NORSK, in both runs. A third entry after run 1 would mean that the reload took a
    // new slot instead of the old one.
    ASSERT_EQ(state["languages"].size(), 2u) << state.dump();
    EXPECT_EQ(state["languages"][1]["name"], "NORSK");
    EXPECT_EQ(state["languages"][1]["modules"], json::array({2})) << state.dump();
    const auto lines = peer->transcript();
    // The transcript grows over both runs, so the count of deletions equals the run number: 0
    // after the first load, 1 after the second.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "IN: TXT_DeleteTextModul 0"), run) << "old module deleted";
    // 100 bytes after each run; a reload that added to the old module instead of replacing it
    // would show more.
    EXPECT_EQ(loaded("NORSK").value("bytes", 0), 100) << state.dump();
  }
}

TEST_F(UploadSequence, AConfigNamedConfig0IsLoadedAsConfigurationOneWithoutSwitching) {
  start(familyOne());
  // The copy goes into pc because the fixture has to appear under another name, and the list below
  // is then built on that folder.
  std::filesystem::copy_file(fixture("CONFIG1.TLF"), pc.file("Config0.tlf"));
  std::filesystem::copy_file(fixture("MYCONF.LNG"), pc.file("MYCONF.LNG"));
  auto e = engine(1, false, 19200, pc.path() + ">Config0.tlf>MYCONF.LNG");
  // The argument false is what asks for no switch. The configuration is still stored as number 1,
  // and CNF_SetCurrentConfig is never called.
  EXPECT_EQ(e->UploadFiles(false), 0);
  EXPECT_TRUE(exists(internal.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_EQ(peer->count("CNF_SetCurrentConfig"), 0);
}

// The instrument is at 1.29.0 and the file at 1.28.0, so the pair straddles the boundary. 61265
// gives the reason, and 61208 closes the upload as it does after a failed configuration copy.
TEST_F(UploadSequence, AParameterFileOnTheOtherSideOf129StopsTheUpload) {
  json upload = familyOne();
  upload["version"] = {1, 29, 0};
  start(upload);
  pc.write("old.par", "[HEADER]\nHEADER=PARAMS\nRelease=1.28.0\n");
  auto e = engine(1, false, 19200, pc.path() + ">old.par");
  EXPECT_EQ(e->UploadFiles(true), 8);
  EXPECT_EQ(shownIds(), (std::vector<unsigned>{61265, 61208}));
}

// Puts files directly into the instrument's CONF folder for DownloadConfiguration to fetch. They
// must be in place before that call, and the tests then compare the PC folder and the messages.
class ConfigurationSave : public SimulatedUpload {
 protected:
  void onInstrument(const std::string& name, const std::string& fixtureName) {
    // copy_file without options throws when the target exists, so each name can be placed once per
    // folder. A test that loops has to empty CONF first.
    std::filesystem::copy_file(fixture(fixtureName), internal.path() + "/CONF/" + name);
  }
  // The fixture's language file with another language (GBK) in its header.
  static std::string languageFileNamed(const std::string& language) {
    std::ifstream in(fixture("MYCONF.LNG"), std::ios::binary);
    // The parentheses around the first iterator keep this line from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("ENGLISH");
    std::string field = language;
    // The field always has 20 bytes, padded with NULs: "POLSKI" becomes 6 letters and 14 NULs. As
    // 20 bytes are replaced by 20, the file keeps its length and whatever follows the name stays
    // at its offset. A file without "ENGLISH" is returned unchanged.
    field.resize(20, '\0');
    if (at != std::string::npos) bytes.replace(at, field.size(), field);
    return bytes;
  }
};

// The configuration's own name, "MY CONF" in the fixture, gives MY_CONF with the space turned into
// an underscore, and the language ENGLISH gives "._en". The name it was fetched under, CONFIG1._1,
// must not stay on the PC, nor PARAMDNL.PAR on the instrument once it has been saved.
TEST_F(ConfigurationSave, FilesAreNamedAfterTheConfigurationAndItsLanguage) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  onInstrument("CONFIG1.TLF", "CONFIG1.TLF");
  onInstrument("CONFIG1._1", "MYCONF.LNG");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  EXPECT_TRUE(exists(pc.file("CONFIG1.TLF")));
  EXPECT_TRUE(exists(pc.file("MY_CONF._en")));
  EXPECT_FALSE(exists(pc.file("CONFIG1._1")));
  EXPECT_TRUE(exists(pc.file("PARAMDNL.PAR")));
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61356});
  EXPECT_FALSE(exists(internal.path() + "/CONF/PARAMDNL.PAR"));
}

TEST_F(ConfigurationSave, TheLanguageFirstKeepsTheInstrumentsName) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  // In byte order "_" (0x5F) comes after "T" (0x54) but before "t" (0x74). The lower-case
  // extension therefore puts the language file first, before the configuration's name has been
  // read, and the save falls back on the instrument's CONFIG1.
  onInstrument("CONFIG1.tlf", "CONFIG1.TLF");  // lists after CONFIG1._1
  onInstrument("CONFIG1._1", "MYCONF.LNG");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  EXPECT_TRUE(exists(pc.file("CONFIG1._en")));
}

// Had the name stored in EVIL.TLF been used, the language file would land one level above the
// chosen folder. The save still succeeds, with the same fallback name as when no configuration
// name is known.
TEST_F(ConfigurationSave, ANameLeavingTheFolderIsNotTaken) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  onInstrument("CONFIG1.TLF", "EVIL.TLF");
  onInstrument("CONFIG1._1", "MYCONF.LNG");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  EXPECT_TRUE(exists(pc.file("CONFIG1._en")));
  EXPECT_FALSE(exists(pc.path() + "/../EVIL._en"));
}

// The language file's new name is output into the folder: a FIFO standing there is kept and
// named, and the save, one set, leaves every file of the PC as it was.
TEST_F(ConfigurationSave, ALanguageFilesNewNameThatMayNotBeReplacedKeepsThePcsFiles) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  onInstrument("CONFIG1.TLF", "CONFIG1.TLF");
  onInstrument("CONFIG1._1", "MYCONF.LNG");
  // This file has the name of one that the save brings along. Its content shows whether anything
  // was replaced before the save gave up.
  pc.write("CONFIG1.TLF", "the PC's configuration");
  ASSERT_EQ(::mkfifo(pc.file("MY_CONF._en").c_str(), 0644), 0);
  auto e = engine(1, false);
  // The return value is not pinned; the files and the message decide this test.
  e->DownloadConfiguration(pc.path() + "/");
  EXPECT_TRUE(std::filesystem::is_fifo(pc.file("MY_CONF._en")));
  EXPECT_EQ(pc.read("CONFIG1.TLF"), "the PC's configuration");
  EXPECT_FALSE(exists(pc.file("CONFIG1._1")));
  EXPECT_FALSE(exists(pc.file("PARAMDNL.PAR")));
  ASSERT_EQ(shownIds(), std::vector<unsigned>{61404});
  EXPECT_NE(prompt.shown()[0].text.find("MY_CONF._en"), std::string::npos) << prompt.shown()[0].text;
}

// Languages the suffix table lacks all get "_xx": no language file of a save replaces another
// of the same save; each gets a name of its own, and the success says which names were given.
TEST_F(ConfigurationSave, TwoLanguagesTheTableLacksGetDistinctNames) {
  const struct {
    const char* what;
    std::string first, second;  // header names (GBK)
  } cases[] = {
      {"POLSKI and CESKY", "POLSKI", "CESKY"},
      {"two Chinese languages", platform::text::utf8ToGbk("简体中文"), platform::text::utf8ToGbk("繁体中文")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both folders are emptied for each case, since onInstrument cannot overwrite and files left
    // by the first case would satisfy the checks of the second.
    std::filesystem::remove_all(internal.path() + "/CONF");
    std::filesystem::create_directories(internal.path() + "/CONF");
    for (const auto& entry : std::filesystem::directory_iterator(pc.path())) std::filesystem::remove_all(entry);
    prompt.clear();
    start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
    onInstrument("CONFIG1.TLF", "CONFIG1.TLF");
    const std::string first = languageFileNamed(c.first);
    const std::string second = languageFileNamed(c.second);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // the engine reads them. Binary mode keeps them exact for the comparison below.
    std::ofstream(internal.path() + "/CONF/CONFIG1._1", std::ios::binary) << first;
    std::ofstream(internal.path() + "/CONF/CONFIG1._2", std::ios::binary) << second;
    auto e = engine(1, false);
    EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
    // The names follow the order of the files: CONFIG1._1 gets the plain suffix and CONFIG1._2 the
    // number 2. Comparing whole contents also catches two files swapped under the right names.
    EXPECT_EQ(pc.read("MY_CONF._xx"), first);
    EXPECT_EQ(pc.read("MY_CONF._xx2"), second);
    EXPECT_FALSE(exists(pc.file("CONFIG1._1")));
    EXPECT_FALSE(exists(pc.file("CONFIG1._2")));
    ASSERT_EQ(shownIds(), std::vector<unsigned>{61356});
    EXPECT_NE(prompt.shown()[0].text.find("CONFIG1._2 → MY_CONF._xx2"), std::string::npos) << prompt.shown()[0].text;
  }
}

// A save into a folder that holds the files of an earlier save gives the same names again:
// the names depend on the save's own files only, so a second save replaces the first one's
// files (MY_CONF._xx2 stays MY_CONF._xx2) and leaves the folder's other files as they were.
TEST_F(ConfigurationSave, ASecondSaveIntoTheSameFolderGivesTheSameNames) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  onInstrument("CONFIG1.TLF", "CONFIG1.TLF");
  const std::string first = languageFileNamed("POLSKI");
  const std::string second = languageFileNamed("CESKY");
  std::ofstream(internal.path() + "/CONF/CONFIG1._1", std::ios::binary) << first;
  std::ofstream(internal.path() + "/CONF/CONFIG1._2", std::ios::binary) << second;
  // This file has a name the save gives out and is replaced; MY_CONF._xx3 only fits the pattern
  // and must survive. If names already in the folder counted as taken, the first language would
  // move on to _xx2 instead.
  pc.write("MY_CONF._xx", "another configuration's language");
  pc.write("MY_CONF._xx3", "a file the surveyor keeps");
  pc.write("notes.txt", "the surveyor's notes");
  auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pc.path()))
      names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted. In byte order capitals
    // come first, which puts notes.txt at the end of the expected list.
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> expected = {"CONFIG1.TLF", "MY_CONF._xx", "MY_CONF._xx2", "MY_CONF._xx3",
                                             "PARAMDNL.PAR", "notes.txt"};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    prompt.clear();
    auto e = engine(1, false);
    EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
    // The whole listing is compared, so a leftover CONFIG1._1 or an additional numbered copy would
    // also fail.
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(pc.read("MY_CONF._xx"), first);
    EXPECT_EQ(pc.read("MY_CONF._xx2"), second);
    EXPECT_EQ(pc.read("MY_CONF._xx3"), "a file the surveyor keeps");
    EXPECT_EQ(pc.read("notes.txt"), "the surveyor's notes");
    ASSERT_EQ(shownIds(), std::vector<unsigned>{61356});
    EXPECT_NE(prompt.shown()[0].text.find("CONFIG1._2 → MY_CONF._xx2"), std::string::npos) << prompt.shown()[0].text;
    EXPECT_EQ(prompt.shown()[0].text.find("_xx3"), std::string::npos) << prompt.shown()[0].text;
  }
}

// A language file whose new name is the name it came with keeps it (it is not deleted as
// the "old file" of its own name).
TEST_F(ConfigurationSave, ACopyAlreadyCarryingItsNewNameStays) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  // No .TLF is present, so the name is built from CONFIG1 and "_en", which is the name the file
  // already has. Renaming and then removing the old name would here delete the only copy.
  onInstrument("CONFIG1._en", "MYCONF.LNG");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  EXPECT_TRUE(exists(pc.file("CONFIG1._en")));
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61356});
}

// A configuration named in Chinese on the instrument (GBK) names its PC files legibly.
TEST_F(ConfigurationSave, AChineseConfigurationNameBecomesAPcName) {
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  std::ifstream in(fixture("CONFIG1.TLF"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The explicit length 8 brings the closing NUL into the string. Three Chinese characters take
  // two GBK bytes each, 6 in all, and two NULs make 8, so the replacement shifts nothing in the
  // file.
  const std::string english("MY CONF\0", 8);
  const std::string chinese = platform::text::utf8ToGbk("测量站") + std::string(2, '\0');
  ASSERT_EQ(chinese.size(), english.size());
  const std::size_t at = bytes.find(english);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, english.size(), chinese);
  std::ofstream(internal.path() + "/CONF/CONFIG1.TLF", std::ios::binary) << bytes;
  onInstrument("CONFIG1._1", "MYCONF.LNG");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  // The expected name is UTF-8, although the instrument's file holds it in GBK; the save has to
  // convert it.
  EXPECT_TRUE(exists(pc.file("测量站._en")));
  EXPECT_EQ(shownIds(), std::vector<unsigned>{61356});
}

// The return value stays 0 and the configuration file is kept, so the missing 61356 is the only
// difference from a full save that this test relies on.
TEST_F(ConfigurationSave, NoSuccessWhenTheParametersCannotBeSaved) {
  start(json{{"version", {2, 20, 0}}, {"faults", {{{"call", "CNF_SaveParam"}, {"kind", "status"}, {"status", 3920}}}}});
  onInstrument("CONFIG1.TLF", "CONFIG1.TLF");
  auto e = engine(1, false);
  EXPECT_EQ(e->DownloadConfiguration(pc.path() + "/"), 0);
  EXPECT_TRUE(exists(pc.file("CONFIG1.TLF")));
  EXPECT_FALSE(shown(61356));
}

}  // namespace
}  // namespace upload::testing
