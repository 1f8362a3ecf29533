// The list checks and the system-image and firmware checks against the simulated instrument,
// as tables of their edge cases.

#include "SimulatedUpload.h"

#include "platform/text/Codepage.h"

namespace upload::testing {
namespace {

using nlohmann::json;
using platform::prompt::Answer;

// Makes a descriptor straight from its fields, with no file behind it: the path is made up from
// the name and nothing is written there. The defaults fit a family 1 object without identifier or
// info text; text modules pass the language name as info.
std::unique_ptr<CDlInfoObject> object(int type, const std::string& name, int major, int minor, int family = 1,
                                      std::uint32_t identifier = 0, const std::string& info = std::string()) {
  DlInfoFields f;
  f.instrumentFamily = static_cast<std::int16_t>(family);
  f.objectType = static_cast<std::int16_t>(type);
  f.name = name;
  f.versionMajor = static_cast<std::int16_t>(major);
  f.versionMinor = static_cast<std::int16_t>(minor);
  f.identifier = identifier;
  f.infoText = info;
  f.filePath = "/nowhere/" + name + ".bin";
  return std::make_unique<CDlInfoObject>(f);
}

class UploadChecks : public SimulatedUpload {
 protected:
  // Builds the list of descriptors, runs the checks; the names of the main objects left.
  int check(CUploadEngine& e, std::vector<std::unique_ptr<CDlInfoObject>> objects, std::vector<std::string>* left = nullptr,
            bool* applications = nullptr) {
    // The descriptors move into the fixture's list, which keeps them alive while the upload list
    // and its entries are in use.
    for (auto& o : objects) descriptors.Append(std::move(o));
    EXPECT_EQ(list.Build(descriptors), 1);
    bool present = false;
    // 0 lets the upload go on and 8 stops it. The check also edits the list, taking out what is
    // not to be sent, so the names are collected after it.
    const int rc = e.CheckUploadList(list, present);
    if (applications != nullptr) *applications = present;
    if (left != nullptr) {
      left->clear();
      for (int i = 0; i < list.GetCount(); ++i) {
        const CDlInfoObject* main = list.GetAt(i)->GetMainObject();
        // A "-" is an entry that stays in the list although its main object was taken out. An
        // entry that was removed altogether leaves no name.
        left->push_back(main != nullptr ? main->GetName() : "-");
      }
    }
    return rc;
  }
  std::string lastText() const {
    const auto all = prompt.shown();
    return all.empty() ? std::string() : all.back().text;
  }

  // Both lists keep their content between calls of check(), so a test that calls it more than once
  // must replace them first, or the earlier objects would be checked again.
  CDlInfoList descriptors;
  CUploadList list;
};

TEST_F(UploadChecks, BuiltInRangesWhenTheInstrumentHasNoLimits) {
  struct Case {
    // Versions in the lists are major * 100 + minor, so 212 is 2.12 and reaches the engine as
    // CheckVersionLimits(12, 2), minor first.
    int minor;  // system version 2.<minor>
    std::vector<int> pass, refuse;
  };
  for (const Case& c : {Case{12, {210, 212, 214}, {209, 215, 220}}, Case{20, {220, 225, 229}, {219, 230}},
                        Case{1, {200, 209}, {210}}}) {
    start(json{{"version", {2, c.minor, 0}}});
    auto e = engine(1);
    // System 2.12 takes 2.10 to 2.14, not the whole ten; 2.20 takes 2.20 to 2.29 and 2.1 takes 2.0
    // to 2.9. The refused values lie just outside these ranges.
    for (int v : c.pass) EXPECT_TRUE(e->CheckVersionLimits(v % 100, v / 100)) << c.minor << " " << v;
    for (int v : c.refuse) EXPECT_FALSE(e->CheckVersionLimits(v % 100, v / 100)) << c.minor << " " << v;
    e->Disconnect();
  }
  start(json{{"version", {1, 50, 0}}});
  auto e = engine(1);
  // For system 1.50 there is no built-in range, so the listed versions are refused, even 1.50
  // itself, and the text of the limits is left with its separators alone.
  for (int v : {100, 150, 199, 200}) EXPECT_FALSE(e->CheckVersionLimits(v % 100, v / 100)) << v;
  EXPECT_EQ(e->FormatVersionLimits(), ". - .");
}

TEST_F(UploadChecks, TheBoundaryOf129IsKeptWhateverTheLimitsSay) {
  // The instrument reports 1.0 to 2.99, but a system below 1.29 cuts the range at the top, to
  // 1.28. From 1.29 on, as in the second half, it is cut at the bottom and starts at 1.29.
  start(json{{"version", {1, 28, 0}}, {"limits", {1, 0, 0, 2, 99, 0}}});
  auto e = engine(1);
  EXPECT_FALSE(e->CheckVersionLimits(29, 1));
  EXPECT_EQ(e->FormatVersionLimits(), "1.0 - 1.28");
  EXPECT_TRUE(e->CheckVersionLimits(28, 1));
  e->Disconnect();
  start(json{{"version", {1, 29, 0}}, {"limits", {1, 0, 0, 2, 99, 0}}});
  e = engine(1);
  EXPECT_FALSE(e->CheckVersionLimits(28, 1));
  EXPECT_EQ(e->FormatVersionLimits(), "1.29 - 2.99");
}

TEST_F(UploadChecks, AnApplicationOutsideTheLimitsIsRefusedOkGoesOnCancelStops) {
  for (const Answer answer : {Answer::Ok, Answer::Cancel}) {
    // The limits are 2.0 to 2.9 with the minor compared as a number: 10 is above 9, so 2.10 is
    // outside, while 2.5 is inside.
    start(json{{"version", {2, 20, 0}}, {"limits", {2, 0, 0, 2, 9, 0}}});
    auto e = engine(1);
    prompt.clear();
    prompt.queue(answer);
    descriptors = CDlInfoList();
    list = CUploadList();
    std::vector<std::unique_ptr<CDlInfoObject>> objects;
    objects.push_back(object(102, "NEWAPP", 2, 10));
    objects.push_back(object(102, "OLDAPP", 2, 5));
    std::vector<std::string> left;
    EXPECT_EQ(check(*e, std::move(objects), &left), answer == Answer::Ok ? 0 : 8);
    // The refusal is the first message. The test for an empty last text keeps front() from being
    // called when nothing was shown.
    const std::string text = lastText().empty() ? std::string() : prompt.shown().front().text;
    EXPECT_NE(text.find("NEWAPP V2.10"), std::string::npos) << text;
    EXPECT_NE(text.find("(2.0 - 2.9)"), std::string::npos) << text;
    EXPECT_NE(text.find("V2.20"), std::string::npos) << text;
    EXPECT_TRUE(e->refusalShown());
    // After Cancel the run is over, so what is left in the list is checked for Ok alone.
    if (answer == Answer::Ok) {
      EXPECT_EQ(left, std::vector<std::string>{"OLDAPP"});
    }
    e->Disconnect();
  }
}

TEST_F(UploadChecks, TypeTwoApplicationsStayOnTheirSideOf201) {
  // The limits would admit both applications, so the refusal of 2.1 can come only from the
  // separate boundary for type 2: a system at 2.2 takes the one from 2.2 and drops the one from
  // 2.1.
  start(json{{"version", {2, 2, 0}}, {"limits", {1, 0, 0, 2, 99, 0}}});
  auto e = engine(0);
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(2, "OLD", 2, 1, 0, 5));
  objects.push_back(object(2, "NEW", 2, 2, 0, 6));
  std::vector<std::string> left;
  EXPECT_EQ(check(*e, std::move(objects), &left), 0);
  EXPECT_EQ(left, std::vector<std::string>{"NEW"});
  EXPECT_TRUE(shown(61265));
}

TEST_F(UploadChecks, PalbasicInterpreterOverwriteRules) {
  const json onInstrument = json{{"version", {2, 20, 0}},
                                 {"limits", {2, 0, 0, 2, 99, 0}},
                                 {"programs", {{{"slot", 0}, {"name", "BasicInterpreter"}, {"type", 102}, {"major", 2}, {"minor", 5}}}}};
  {
    // With a Palbasic program in the list, an interpreter already there is kept without a question.
    start(onInstrument);
    auto e = engine(1);
    std::vector<std::unique_ptr<CDlInfoObject>> objects;
    objects.push_back(object(102, "BasicInterpreter", 2, 5));
    objects.push_back(object(103, "PBAPP", 2, 5));
    std::vector<std::string> left;
    EXPECT_EQ(check(*e, std::move(objects), &left), 0);
    // The interpreter's entry stays without its main object, so the old one is kept, and the
    // Palbasic program is still to be loaded.
    EXPECT_EQ(left, (std::vector<std::string>{"-", "PBAPP"}));
    EXPECT_FALSE(shown(61358));
    e->Disconnect();
  }
  // Alone it asks; Yes deletes the old one.
  start(onInstrument);
  // The same instrument again, now with the interpreter alone in the list. The block above has
  // ended, so the first engine is gone before this peer is started.
  auto e = engine(1);
  descriptors = CDlInfoList();
  list = CUploadList();
  prompt.queue(Answer::Yes);
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(102, "BasicInterpreter", 2, 5));
  std::vector<std::string> left;
  EXPECT_EQ(check(*e, std::move(objects), &left), 0);
  EXPECT_TRUE(shown(61358));
  EXPECT_EQ(left, std::vector<std::string>{"BasicInterpreter"});
  // The deletion happens during the check, before any transfer; the new interpreter stays in the
  // list to be loaded.
  EXPECT_EQ(peer->count("LDR_DelPrgm"), 1);
}

TEST_F(UploadChecks, ACApplicationAlreadyThereIsSkippedButCounts) {
  start(json{{"version", {2, 20, 0}},
             {"limits", {2, 0, 0, 2, 99, 0}},
             {"programs", {{{"slot", 3}, {"name", "SURVEY"}, {"type", 102}, {"major", 2}, {"minor", 5}}}}});
  auto e = engine(1);
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(102, "SURVEY", 2, 5));
  std::vector<std::string> left;
  bool applications = false;
  EXPECT_EQ(check(*e, std::move(objects), &left, &applications), 0);
  EXPECT_EQ(left, std::vector<std::string>{"-"});
  // The flag says that the list named an application, not that one will be sent: it is true
  // although the sole entry has lost its main object.
  EXPECT_TRUE(applications);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(UploadChecks, TextsForAProgramThatIsMissingOrDifferent) {
  struct Case {
    // The rows go through the comparison in order. No program at all gives 61205, identifier 13
    // against 12 gives 61238, and the right identifier with version 2.6 against 2.5 gives 61206.
    std::uint32_t identifier;
    json programs;
    unsigned message;
  };
  for (const Case& c : {Case{12, json::array(), 61205},
                        Case{12, {{{"slot", 0}, {"name", "SURVEY"}, {"identifier", 13}, {"major", 2}, {"minor", 5}}}, 61238},
                        Case{12, {{{"slot", 0}, {"name", "SURVEY"}, {"identifier", 12}, {"major", 2}, {"minor", 6}}}, 61206}}) {
    start(json{{"version", {2, 20, 0}}, {"programs", c.programs}});
    auto e = engine(0);
    prompt.clear();
    descriptors = CDlInfoList();
    list = CUploadList();
    std::vector<std::unique_ptr<CDlInfoObject>> objects;
    objects.push_back(object(0, "SURVEY", 2, 5, 0, c.identifier, "ENGLISH"));
    std::vector<std::string> left;
    EXPECT_EQ(check(*e, std::move(objects), &left), 0) << c.message;
    // The whole entry goes, and not just its main object, yet the check returns 0 so that other
    // entries could still be loaded.
    EXPECT_TRUE(left.empty()) << c.message;
    EXPECT_EQ(shownIds(), std::vector<unsigned>{c.message});
    e->Disconnect();
  }
}

TEST_F(UploadChecks, ANewSystemLanguageWithFullSlotsAsks61242) {
  const json full = json{{"version", {2, 20, 0}},
                         {"languages", {{{"slot", 0}, {"name", "ENGLISH"}}, {{"slot", 1}, {"name", "DEUTSCH"}},
                                        {{"slot", 2}, {"name", "SUOMI"}}}}};
  {
    start(full);
    auto e = engine(1);
    prompt.queue(Answer::Cancel);
    std::vector<std::unique_ptr<CDlInfoObject>> objects;
    objects.push_back(object(100, "System", 2, 20, 1, 2000, "NORSK"));
    // Cancel ends the check with 8 before the deletion dialog is opened, so the instrument keeps
    // its three languages.
    EXPECT_EQ(check(*e, std::move(objects)), 8);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61242});
    EXPECT_EQ(windows.languageDialogs, 0);
    e->Disconnect();
  }
  // OK opens the deletion dialog; the freed slot takes the new language.
  start(full);
  auto e = engine(1);
  descriptors = CDlInfoList();
  list = CUploadList();
  prompt.clear();
  prompt.queue(Answer::Ok);
  // Slot 2 holds SUOMI. The window port really deletes it on the instrument, which frees the slot
  // the check then needs.
  windows.languageToDelete = 2;
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(100, "System", 2, 20, 1, 2000, "NORSK"));
  EXPECT_EQ(check(*e, std::move(objects)), 0);
  EXPECT_EQ(windows.languageDialogs, 1);
  EXPECT_EQ(peer->state()["languages"].dump().find("SUOMI"), std::string::npos);
  // NORSK is on the instrument as soon as the check is done: the slot is taken here and not during
  // the transfer.
  EXPECT_NE(peer->state()["languages"].dump().find("NORSK"), std::string::npos);
}

TEST_F(UploadChecks, BatteryVoltageForFirmware) {
  struct Case {
    json power;
    int result;
  };
  // With path 0, 5.2 V is refused and 6.0 V passes, but so does 3.9 V, so the refusal covers a
  // band and is no plain lower limit. With path 1 the same 5.2 V passes.
  for (const Case& c : {Case{{{"path", 0}, {"volts", 5.2}}, 8}, Case{{{"path", 0}, {"volts", 6.0}}, 0},
                        Case{{{"path", 0}, {"volts", 3.9}}, 0}, Case{{{"path", 1}, {"volts", 5.2}}, 0}}) {
    start(json{{"version", {2, 20, 0}}, {"power", c.power}});
    auto e = engine(1);
    prompt.clear();
    descriptors = CDlInfoList();
    list = CUploadList();
    std::vector<std::unique_ptr<CDlInfoObject>> objects;
    objects.push_back(object(204, "Firmware_EDM", 2, 30, 2));
    EXPECT_EQ(check(*e, std::move(objects)), c.result) << c.power.dump();
    if (c.result == 8) {
      // Asserted, so that a missing message ends the test before its text is examined.
      ASSERT_EQ(captions(), std::vector<std::string>{"电池电量低"});
      EXPECT_NE(lastText().find("电池电量太低"), std::string::npos);
    } else {
      EXPECT_TRUE(prompt.shown().empty()) << c.power.dump();
    }
    e->Disconnect();
  }
}

TEST_F(UploadChecks, AnUnreadableBatteryDoesNotLetFirmwarePass) {
  // No "power" is given, so the voltage cannot be read. The check must then stop with the failed
  // call's name as caption and not carry on as if the battery were full.
  start(json{{"version", {2, 20, 0}}});
  auto e = engine(1);
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(204, "Firmware_EDM", 2, 30, 2));
  EXPECT_EQ(check(*e, std::move(objects)), 8);
  EXPECT_EQ(captions(), std::vector<std::string>{"CSV_GetVBat"});
}

TEST_F(UploadChecks, SecondEdmFirmwareIsRemovedOnceTheFirstPassed) {
  start(json{{"version", {1, 20, 0}}, {"edm", {{"class", 1}, {"version", {1, 40, 0}}}}});
  auto e = engine(1);
  std::vector<std::unique_ptr<CDlInfoObject>> objects;
  objects.push_back(object(105, "EDMA", 1, 20));
  objects.push_back(object(105, "EDMB", 1, 20));
  std::vector<std::string> left;
  EXPECT_EQ(check(*e, std::move(objects), &left), 0);
  // Both files are of type 105 and have the same version, so the second goes because of its place
  // in the list. It goes without stopping the upload.
  EXPECT_EQ(left, std::vector<std::string>{"EDMA"});
}

// ---- system images and firmware ----

class ImageChecks : public SimulatedUpload {};

TEST_F(ImageChecks, BoardsAndDeviceClasses) {
  // A row is an instrument, a file and the answers to give, followed by the result and the exact
  // messages. An empty message list means that the check must pass without asking.
  struct Case {
    json upload;
    int type;
    const char* file;
    std::vector<Answer> answers;
    int result;
    std::vector<unsigned> messages;
  };
  // The two memory kinds differ in flashKind alone, so a row that fails with one of them fails
  // because of the flash. The row with a faulty MEM_GetMemoryResources stands for an instrument
  // whose memory cannot be told, where the user is asked instead.
  const json large = {{"flashKind", 2}, {"ramKind", 4}};
  const json small = {{"flashKind", 1}, {"ramKind", 4}};
  const std::vector<Case> cases = {
      {{{"memory", small}, {"device", {{"class", 3}}}}, 5, "/x/t0000.sys", {}, 8, {61305}},
      {{{"device", {{"class", 3}}}, {"faults", {{{"call", "MEM_GetMemoryResources"}, {"kind", "status"}, {"status", 3081}}}}},
       5, "/x/t0000.sys", {Answer::No}, 8, {61311}},
      {{{"memory", large}, {"device", {{"class", 7}}}}, 5, "/x/s0000.sys", {}, 0, {}},
      {{{"memory", large}, {"device", {{"class", 3}}}}, 5, "/x/s0000.sys", {}, 8, {61333}},
      {{{"memory", large}, {"device", {{"class", 7}}}}, 5, "/x/t0000.sys", {}, 8, {61334}},
      {{{"memory", large}, {"device", {{"class", 3}}}}, 6, "/x/t6.bin", {}, 8, {61304}},
      {{{"memory", large}}, 5, "/x/s0000.sys", {Answer::Yes}, 0, {61335}},
      {json::object(), 9, "/x/t9.bin", {}, 8, {61306}},
  };
  for (const Case& c : cases) {
    json upload = c.upload;
    upload["version"] = {2, 20, 0};
    start(upload);
    auto e = engine(0);
    prompt.clear();
    // Queued in the order the questions come; rows that end in a plain refusal need none.
    for (Answer a : c.answers) prompt.queue(a);
    DlInfoFields f;
    f.objectType = static_cast<std::int16_t>(c.type);
    f.filePath = c.file;
    // Derived from the file name: "/x/s0000.sys" contains "/s" and sets the flag, "/x/t0000.sys"
    // does not, as its ".sys" has no slash before it. Device class 7 needs the flag set, and class
    // 3 needs it clear.
    f.nameSuffix = std::string(c.file).find("/s") != std::string::npos;
    EXPECT_EQ(e->CheckSystemImageFile(CDlInfoObject(f)), c.result) << c.upload.dump();
    EXPECT_EQ(shownIds(), c.messages) << c.upload.dump();
    e->Disconnect();
  }
}

TEST_F(ImageChecks, MotorisedSystemSoftwareAndTheWholeVersionInItsMessage) {
  struct Case {
    // The system's minor comes before its major, while the file's major comes first: {30, 1, 1,
    // 21} is system 1.30 with file 1.21.
    int systemMinor, systemMajor, fileMajor, fileMinor, result;
    const char* shownVersion;
  };
  for (const Case& c : {Case{30, 1, 1, 21, 0, ""}, Case{30, 1, 1, 20, 8, "V1.000000"}, Case{30, 2, 1, 20, 8, "V2.000000"},
                        Case{20, 1, 1, 20, 0, ""}}) {
    // The gear marks the instrument as motorised. On system 1.30 a 1.20 file is refused and a 1.21
    // file passes; on system 1.20 the 1.20 file passes as well.
    start(json{{"version", {c.systemMajor, c.systemMinor, 0}}, {"gear", 1}});
    auto e = engine(1);
    prompt.clear();
    DlInfoFields f;
    f.objectType = 104;
    f.versionMajor = static_cast<std::int16_t>(c.fileMajor);
    f.versionMinor = static_cast<std::int16_t>(c.fileMinor);
    f.filePath = "/x/sys104.bin";
    EXPECT_EQ(e->CheckSystemImageFile(CDlInfoObject(f)), c.result);
    if (c.result == 8) {
      ASSERT_EQ(shownIds(), std::vector<unsigned>{61323});
      // The number shown follows the instrument and not the file: the same 1.20 file gives
      // V1.000000 on system 1.30 and V2.000000 on system 2.30.
      EXPECT_NE(prompt.shown()[0].text.find(c.shownVersion), std::string::npos) << prompt.shown()[0].text;
      EXPECT_NE(prompt.shown()[0].text.find("(>= 2.00)"), std::string::npos);
    }
    e->Disconnect();
  }
}

TEST_F(ImageChecks, FirmwareVersionRules) {
  struct Case {
    json upload;
    int type;
    const char* name;
    int major, minor;
    std::vector<Answer> answers;
    // 8 is a refusal. 1 is the outcome when the user answers No to the question about an EDM whose
    // earlier load was aborted.
    int result;
    const char* textPart;
  };
  const std::vector<Case> cases = {
      {{{"version", {1, 10, 0}}, {"edm", {{"class", 1}, {"version", {1, 40, 0}}}}}, 105, "EDM", 1, 5, {}, 8, "1.10"},
      {{{"version", {1, 25, 0}}, {"krex", {{"version", {1, 8, 0}}}}}, 106, "Firmware_Krexa", 1, 10, {}, 8, " >= 1.20"},
      {{{"version", {1, 25, 0}}, {"krex", {{"version", {1, 8, 0}}}}}, 106, "Firmware_Krexa", 1, 30, {}, 8, "< 2.00"},
      {{{"version", {2, 20, 0}}, {"device", {{"class", 3}}}, {"edm", {{"class", 1}, {"version", {1, 40, 0}}, {"aborted", true}}}},
       202, "Firmware_EDM", 2, 20, {Answer::No}, 1, "correct file"},
      {{{"version", {2, 20, 0}}}, 202, "Other", 2, 20, {}, 8, "is not a valid upload file!"},
  };
  for (const Case& c : cases) {
    start(c.upload);
    auto e = engine(1);
    prompt.clear();
    for (Answer a : c.answers) prompt.queue(a);
    DlInfoFields f;
    f.objectType = static_cast<std::int16_t>(c.type);
    f.name = c.name;
    f.versionMajor = static_cast<std::int16_t>(c.major);
    f.versionMinor = static_cast<std::int16_t>(c.minor);
    f.filePath = "/x/FW.BIN";
    // Declared before the entry, which is given its address, so that it outlives the entry.
    CDlInfoObject d(f);
    CUploadListEntry entry;
    entry.Set(UploadSlot::Main, &d);
    EXPECT_EQ(e->CheckFirmwareVersions(entry), c.result) << c.name << " " << c.minor;
    // Every row expects a message; the assertion also protects the access to the first one below.
    ASSERT_FALSE(prompt.shown().empty()) << c.name;
    EXPECT_NE(prompt.shown()[0].text.find(c.textPart), std::string::npos) << prompt.shown()[0].text;
    e->Disconnect();
  }
}

}  // namespace
}  // namespace upload::testing
