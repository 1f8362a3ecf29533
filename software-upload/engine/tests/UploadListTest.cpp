/*
 * Checks how CUploadList::Build groups a flat list of descriptors into upload entries, each with a
 * main object, further objects, character sets and a text file. A case gives its descriptors as
 * short rows; fill turns them into the descriptor list, Build groups them, and layout renders the
 * entries as strings to compare. The result, the entry order and the ids of the messages shown are
 * checked together. Entries point to descriptors they do not own, so the descriptor list is
 * declared before the upload list and outlives it.
 */
#include "software-upload/engine/UploadList.h"

#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace upload {
namespace {

// A descriptor as a header read would leave it; the label (kept as info text, which the
// builder never looks at) names it in the expected layouts.
struct D {
  // Rows are filled by position, so the field order matters: {"x1", 100, "app1", 7, 2, 10, 0, 1}
  // is type 100 with identifier 7, version 2.10, attribute 0 and build 1.
  const char* label;
  std::int16_t type;
  const char* name = "";
  std::uint32_t identifier = 0;
  std::int16_t major = 1;
  std::int16_t minor = 0;
  std::uint8_t attribute = 0;
  std::int16_t build = 0;
};

// The family decides which entries a character set may join: type 1 falls in with types 2 and 3,
// type 101 with 102. The order of the tests matters, as 108 would otherwise end up in kOstraF.
std::int16_t familyOf(int type) {
  if (type <= 6) return kOstraE;
  if (type == 108) return kRemvoF;
  if (type >= 200) return kOstraBD;
  return kOstraF;
}

void fill(CDlInfoList& list, const std::vector<D>& descriptors) {
  for (const D& d : descriptors) {
    DlInfoFields f;
    f.infoText = d.label;
    f.objectType = d.type;
    f.instrumentFamily = familyOf(d.type);
    f.name = d.name;
    f.identifier = d.identifier;
    f.versionMajor = d.major;
    f.versionMinor = d.minor;
    f.versionBuild = d.build;
    f.attribute = d.attribute;
    list.Append(std::make_unique<CDlInfoObject>(f));
  }
}

// Each entry as "M=label F1=label … C1=label … T=label", empty slots left out.
std::vector<std::string> layout(const CUploadList& list) {
  // The loop index is cast to UploadSlot, so these names must stay in the order of the enum's
  // values.
  static const char* const names[] = {"M", "F1", "F2", "F3", "C1", "C2", "C3", "T"};
  std::vector<std::string> entries;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    for (int slot = 0; slot < 8; ++slot) {
      if (const CDlInfoObject* d = list.GetAt(i)->Get(static_cast<UploadSlot>(slot))) {
        if (!text.empty()) text += ' ';
        text += std::string(names[slot]) + "=" + d->GetInfoText();
      }
    }
    entries.push_back(text);
  }
  return entries;
}

struct BuildCase {
  const char* what;
  std::vector<D> descriptors;
  int result;
  std::vector<std::string> entries;
  std::vector<unsigned> messages;
};

void checkBuild(const BuildCase& c) {
  SCOPED_TRACE(c.what);
  // Each case gets its own prompt, so message ids do not carry over from one case to the next.
  platform::prompt::ScriptedPrompt prompt;
  CDlInfoList descriptors;
  fill(descriptors, c.descriptors);
  CUploadList list;
  EXPECT_EQ(list.Build(descriptors), c.result);
  // The entries are compared after a refusal too: Build then returns 0 but leaves what it had
  // placed so far, so a caller has to go by the result and not by the list.
  EXPECT_EQ(layout(list), c.entries);
  EXPECT_EQ(prompt.shownIds(), c.messages);
}

TEST(UploadListBuild, MainObjectsAndSystemParts) {
  // Part 2000 opens the front entry of system parts and 4000 joins it in F2. Part 4000 alone opens
  // none, as the third case shows, but still goes into F2 of the application. An empty descriptor
  // list is a success with no entries.
  const BuildCase cases[] = {
      {"nothing to load", {}, 1, {}, {}},
      {"system parts make one front entry; part 4000 joins every entry but a type-107 one",
       {{"app", 102, "APP1"}, {"s2000", 100, "System", 2000}, {"s4000", 100, "SYSTEM", 4000},
        {"prog", 107, "Prog"}, {"img", 5, "IMG"}, {"edm", 204, "Firmware_EDM"}},
       1,
       {"F1=s2000 F2=s4000", "M=app F2=s4000", "M=prog", "M=img F2=s4000", "M=edm F2=s4000"},
       {}},
      {"a later part 4000 replaces an earlier one",
       {{"app", 102, "APP1"}, {"a4000", 100, "system", 4000}, {"b4000", 100, "System", 4000}},
       1, {"M=app F2=b4000"}, {}},
      {"main types in list order; 104, 108 and 220 are never placed",
       {{"i104", 104}, {"t3", 3, "T3"}, {"i108", 108}, {"par", 109, "P"}, {"k220", 220, "Firmware_EDM"},
        {"t4", 4, "Firmware_Krexa"}, {"t6", 6, "I6"}, {"t106", 106, "K"}, {"t111", 111, "S"},
        {"t211", 211, "F"}, {"t202", 202, "F"}, {"t105", 105, "E"}},
       1,
       {"M=t3", "M=par", "M=t4", "M=t6", "M=t106", "M=t111", "M=t211", "M=t202", "M=t105"},
       {}},
  };
  for (const BuildCase& c : cases) checkBuild(c);
}

TEST(UploadListBuild, DefaultApplicationIsMatchedExactly) {
  struct Case {
    std::vector<D> descriptors;
    int defaultEntry;  // index in the list, -1 for none
  };
  // Only types 102 and 2 qualify, and case and trailing spaces count. With two matches the later
  // one wins, hence index 1 in the last row.
  const Case cases[] = {
      {{{"a", 102, "BasicInterpreter"}}, 0},
      {{{"a", 2, "BasicInterpreter"}}, 0},
      {{{"a", 102, "basicinterpreter"}}, -1},
      {{{"a", 102, "BasicInterpreter "}}, -1},
      {{{"a", 103, "BasicInterpreter"}}, -1},
      {{{"a", 102, "BasicInterpreter"}, {"b", 2, "BasicInterpreter"}}, 1},
  };
  for (const Case& c : cases) {
    CDlInfoList descriptors;
    fill(descriptors, c.descriptors);
    CUploadList list;
    ASSERT_EQ(list.Build(descriptors), 1);
    EXPECT_EQ(list.GetDefaultApplicationEntry(), c.defaultEntry < 0 ? nullptr : list.GetAt(c.defaultEntry))
        << c.descriptors.back().name;
  }
}

// Text objects match an application by name in any case and by major and minor version, while
// build and identifier may differ: 2.11 against 2.10 is refused with 61206, builds 1 to 3 are all
// taken. The F slots hold three, so a fourth object gives 61210.
TEST(UploadListBuild, TextObjectsPartsAndDefinitions) {
  // Type-0 parts also compare the identifier, unless that of the main object is 0. Parts without a
  // main object are each inserted at the front, which reverses them to p2, p1; when no entry
  // exists, they are appended and keep their order. Type 104 is never placed, so the list still
  // counts as empty in the last case.
  const BuildCase cases[] = {
      {"three text objects of any build in list order, and the text file",
       {{"app", 102, "APP1", 0, 2, 10}, {"x1", 100, "app1", 7, 2, 10, 0, 1}, {"tf", 110, "APP1", 0, 2, 10},
        {"x2", 100, "App1", 8, 2, 10, 0, 2}, {"x3", 100, "APP1", 9, 2, 10, 0, 3}},
       1, {"M=app F1=x1 F2=x2 F3=x3 T=tf"}, {}},
      {"a fourth text object",
       {{"app", 102, "APP1", 0, 2, 10}, {"x1", 100, "app1", 0, 2, 10}, {"x2", 100, "app1", 0, 2, 10},
        {"x3", 100, "app1", 0, 2, 10}, {"x4", 100, "app1", 0, 2, 10}},
       0, {"M=app F1=x1 F2=x2 F3=x3"}, {61210}},
      {"a text object of another minor version",
       {{"app", 102, "APP1", 0, 2, 10}, {"x1", 100, "APP1", 0, 2, 11}}, 0, {"M=app"}, {61206}},
      {"a text file of another major version",
       {{"app", 103, "APP1", 0, 2, 10}, {"tf", 110, "APP1", 0, 3, 10}}, 0, {"M=app"}, {61206}},
      {"objects of other names are ignored",
       {{"app", 102, "APP1", 0, 2, 10}, {"x1", 100, "APP2", 0, 9, 9}, {"tf", 110, "APP", 0, 2, 10}},
       1, {"M=app"}, {}},
      {"parts join a type-2 object of the same name, identifier and version",
       {{"sys", 2, "OS", 5, 1, 29}, {"p1", 0, "os", 5, 1, 29}, {"p2", 0, "OS", 5, 1, 29}}, 1, {"M=sys F1=p1 F2=p2"}, {}},
      {"a part of another identifier",
       {{"sys", 3, "OS", 5, 1, 29}, {"p1", 0, "OS", 6, 1, 29}}, 0, {"M=sys"}, {61206}},
      {"a main object with identifier 0 takes any identifier",
       {{"sys", 3, "OS", 0, 1, 29}, {"p1", 0, "OS", 6, 1, 29}}, 1, {"M=sys F1=p1"}, {}},
      {"type 100 does not join a type-2 object, nor a part an application",
       {{"sys", 2, "OS", 0, 1, 29}, {"x1", 100, "OS", 0, 1, 29}, {"app", 102, "OS", 0, 1, 29}, {"p1", 0, "OS", 0, 1, 29}},
       1, {"M=sys F1=p1", "M=app F1=x1"}, {}},
      {"a type-107 application takes the definition file exactly",
       {{"prog", 107, "Prog"}, {"def1", 100, "definition", 1}, {"def2", 100, "Definition", 2000},
        {"def3", 100, "Definition", 3}, {"txt", 100, "Prog"}},
       1, {"M=prog F1=def3"}, {}},
      {"parts without a main object go to the front, the last first",
       {{"app", 102, "APP1"}, {"p1", 0, "P1"}, {"p2", 0, "P2"}}, 1, {"F1=p2", "F1=p1", "M=app"}, {}},
      {"parts alone go to the end in list order",
       {{"p1", 0, "P1"}, {"p2", 0, "P2"}, {"i104", 104}}, 1, {"F1=p1", "F1=p2"}, {}},
  };
  for (const BuildCase& c : cases) checkBuild(c);
}

TEST(UploadListBuild, CharacterSets) {
  // Sets are placed after the main objects: c1 stands before b in the list and still joins it. An
  // attribute gives a set an entry of its own at the front, provided some entry has its family; f2
  // qualifies through app. With no entries at all, type-1 sets are appended instead, with or
  // without an attribute, and type 101 is dropped. The C slots hold three, so a fourth set gives
  // 61211.
  const BuildCase cases[] = {
      {"without attribute a set joins every entry of its family",
       {{"a", 2, "A"}, {"c1", 1}, {"b", 3, "B"}, {"c2", 1}, {"app", 102, "X"}},
       1, {"M=a C1=c1 C2=c2", "M=b C1=c1 C2=c2", "M=app"}, {}},
      {"with an attribute a set makes one front entry",
       {{"a", 2, "A"}, {"c1", 1, "", 0, 1, 0, 4}, {"b", 3, "B"}, {"c2", 1}},
       1, {"C1=c1", "M=a C1=c2", "M=b C1=c2"}, {}},
      {"a set with an attribute needs an entry of its family",
       {{"app", 102, "X"}, {"c1", 1, "", 0, 1, 0, 4}}, 1, {"M=app"}, {}},
      {"long-form sets join applications",
       {{"a", 2, "A"}, {"app", 102, "X"}, {"f1", 101}, {"f2", 101, "", 0, 1, 0, 1}},
       1, {"C1=f2", "M=a", "M=app C1=f1"}, {}},
      {"a fourth set",
       {{"a", 2, "A"}, {"c1", 1}, {"c2", 1}, {"c3", 1}, {"c4", 1}}, 0, {"M=a C1=c1 C2=c2 C3=c3"}, {61211}},
      {"sets alone make entries at the end; long-form sets alone are dropped",
       {{"c1", 1}, {"f1", 101}, {"c2", 1, "", 0, 1, 0, 3}}, 1, {"C1=c1", "C1=c2"}, {}},
      {"the system software entry takes the sets of its parts' family",
       {{"s2000", 100, "System", 2000}, {"app", 102, "X"}, {"f1", 101}}, 1, {"F1=s2000 C1=f1", "M=app C1=f1"}, {}},
  };
  for (const BuildCase& c : cases) checkBuild(c);
}

TEST(UploadListBuild, RefusalsShowTheirTexts) {
  platform::prompt::ScriptedPrompt prompt;
  CDlInfoList descriptors;
  fill(descriptors, {{"app", 102, "APP1", 0, 2, 10}, {"x1", 100, "APP1", 0, 2, 11}});
  CUploadList list;
  ASSERT_EQ(list.Build(descriptors), 0);
  ASSERT_EQ(prompt.shown().size(), 1u);
  // This is the mismatch of 2.11 against 2.10 that shows message 61206 above; here its wording is
  // checked.
  EXPECT_EQ(prompt.shown()[0].text, "文本文件版本没与\n上载了的应用软件匹配！");
  EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::Ok);
}

TEST(UploadListEntry, FamilyIsThatOfTheFirstFilledObjectSlot) {
  DlInfoFields appFields;
  appFields.instrumentFamily = kOstraF;
  appFields.objectType = 102;
  DlInfoFields partFields;
  partFields.instrumentFamily = kOstraE;
  partFields.objectType = 0;
  CDlInfoObject app(appFields);
  CDlInfoObject part(partFields);
  CUploadListEntry entry;
  EXPECT_EQ(entry.GetInstrumentFamily(), kNoFamily);
  entry.Set(UploadSlot::CharacterSet1, &app);
  // A character set does not give the entry a family. Main counts before the further slots
  // whatever the order of filling: Further3 alone gives kOstraE, and setting Main afterwards
  // changes the answer to kOstraF. An entry of system parts without a main object thus still has a
  // family for its character sets.
  EXPECT_EQ(entry.GetInstrumentFamily(), kNoFamily);
  entry.Set(UploadSlot::Further3, &part);
  EXPECT_EQ(entry.GetInstrumentFamily(), kOstraE);
  entry.Set(UploadSlot::Main, &app);
  EXPECT_EQ(entry.GetInstrumentFamily(), kOstraF);
}

}  // namespace
}  // namespace upload
