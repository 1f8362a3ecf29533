// The upload component: when an assignment makes it valid, when a scan's candidate is the
// same piece of software as a listed component, and what merging does to the listed one.

#include "software-upload/engine/UploadComponent.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace upload {
namespace {

// One row gives the six arguments for Assign, followed by the state the component must hold
// afterwards. Rows are filled by position and several neighbours share a type, so a field that is
// added or moved must be matched in each row; two swapped strings would still compile.
struct AssignCase {
  const char* name;
  int kind;
  const char* file;
  const char* description;
  int major, minor;
  const char* text;
  // What the component holds afterwards.
  bool valid;
  const char* fileList;
  const char* heldDescription;
  int heldMajor, heldMinor;
  const char* heldText;
};

// The rows show the order in which Assign works. An empty file name stops it after the kind, and
// an empty description stops it after the file and versions. Kind 3 needs both versions within 0
// to 100: 0.100 passes, while 101.0, 1.101 and -1.0 stay stored but leave valid false and the text
// empty. Kinds 0, 12 and 13 are valid even at 101.0, though kind 0 then loses its "T". Kind 12
// takes its description as text whatever was passed, and kind 13 keeps its text empty.
const AssignCase kAssignCases[] = {
    {"empty file name changes only the kind", 3, "", "DESC", 2, 10, "T", false, "", "", 0, 0, ""},
    {"empty description keeps file and versions", 3, "F.BIN", "", 2, 10, "T", false, "F.BIN", "", 2, 10, ""},
    {"kind 3 in range", 3, "F.BIN", "DESC", 2, 10, "T", true, "F.BIN", "DESC", 2, 10, "T"},
    {"kind 3 major 101", 3, "F.BIN", "DESC", 101, 0, "T", false, "F.BIN", "DESC", 101, 0, ""},
    {"kind 3 minor 101", 3, "F.BIN", "DESC", 1, 101, "T", false, "F.BIN", "DESC", 1, 101, ""},
    {"kind 3 major -1", 3, "F.BIN", "DESC", -1, 0, "T", false, "F.BIN", "DESC", -1, 0, ""},
    {"kind 3 bounds 0 and 100", 3, "F.BIN", "DESC", 0, 100, "", true, "F.BIN", "DESC", 0, 100, ""},
    {"kind 0 out of range is valid", 0, "F.BIN", "DESC", 101, 0, "T", true, "F.BIN", "DESC", 101, 0, ""},
    {"kind 12 out of range is valid", 12, "F.BIN", "DESC", 101, 0, "T", true, "F.BIN", "DESC", 101, 0, "DESC"},
    {"kind 13 out of range is valid", 13, "F.BIN", "DESC", 101, 0, "T", true, "F.BIN", "DESC", 101, 0, ""},
    {"kind 13 keeps its text empty", 13, "P.PAR", "Paramters", 1, 0, "Paramters", true, "P.PAR", "Paramters", 1, 0,
     ""},
    {"kind 12 takes its description as text", 12, "T.TXT", "APPTEXT", 1, 0, "OTHER", true, "T.TXT", "APPTEXT", 1, 0,
     "APPTEXT"},
    {"kind 10 with empty text", 10, "A.BIN,B.BIN", "XYZ", 2, 5, "", true, "A.BIN,B.BIN", "XYZ", 2, 5, ""},
};

// Empty on purpose: it only ties the row type to the suite name that TEST_P and the instantiation
// share.
class AssignTest : public ::testing::TestWithParam<AssignCase> {};

// Each row runs on a fresh component, so the empty and zero values expected after an early stop
// are what a new component already holds.
TEST_P(AssignTest, FillsAndDecidesValidity) {
  const AssignCase& c = GetParam();
  CUploadComponent component;
  component.Assign(c.kind, c.file, c.description, c.major, c.minor, c.text);
  EXPECT_EQ(component.kind, c.kind);
  EXPECT_EQ(component.valid, c.valid);
  EXPECT_EQ(component.fileList, c.fileList);
  EXPECT_EQ(component.description, c.heldDescription);
  EXPECT_EQ(component.majorVersion, c.heldMajor);
  EXPECT_EQ(component.minorVersion, c.heldMinor);
  EXPECT_EQ(component.text, c.heldText);
  // Assign has no build parameter, so the build must still be 0 here; AssignWithBuild is the call
  // that sets it.
  EXPECT_EQ(component.buildVersion, 0);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each one
// to be unique. Other characters therefore become underscores: "kind 3 major -1" turns into
// "kind_3_major__1". Two row names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Cases, AssignTest, ::testing::ValuesIn(kAssignCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The empty file name makes the assignment stop early, yet the build is still stored, so the build
// does not depend on the checks that decide validity.
TEST(UploadComponent, BuildIsSetEvenWhenTheAssignmentStopsEarly) {
  CUploadComponent component;
  component.AssignWithBuild(10, "", "XYZ", 2, 5, 0x4142, "");
  EXPECT_EQ(component.buildVersion, 0x4142);
  EXPECT_FALSE(component.valid);
  // Reusing the same component shows that valid can go from false back to true, and that a
  // negative build is stored as it is and does not spoil validity.
  component.AssignWithBuild(10, "A.BIN", "XYZ", 2, 5, -7, "");
  EXPECT_EQ(component.buildVersion, -7);
  EXPECT_TRUE(component.valid);
}

// Every field is given a non-default value first, so a field that Reset forgot would show up. The
// kind is the one value that must survive.
TEST(UploadComponent, ResetEmptiesAllButTheKind) {
  CUploadComponent component;
  component.AssignWithBuild(4, "A.BIN", "APP", 2, 5, 3, "TXT");
  component.displayLine = "APP 2.05";
  component.Reset();
  EXPECT_EQ(component.kind, 4);
  EXPECT_FALSE(component.valid);
  EXPECT_EQ(component.fileList, "");
  EXPECT_EQ(component.description, "");
  EXPECT_EQ(component.text, "");
  EXPECT_EQ(component.displayLine, "");
  EXPECT_EQ(component.majorVersion, 0);
  EXPECT_EQ(component.minorVersion, 0);
  EXPECT_EQ(component.buildVersion, 0);
}

// A component in short form, used for both sides of a comparison or merge. The order in the braces
// is kind, file, description, major, minor, build, text.
struct Part {
  int kind;
  const char* file;
  const char* description;
  int major, minor, build;
  const char* text;
};

// Writes the fields directly instead of calling Assign, so a row's values arrive unchanged by the
// early stops, the range check and the text rules for kinds 12 and 13. It also sets valid to true
// for every row, so these tables say nothing about invalid components.
CUploadComponent make(const Part& p) {
  CUploadComponent c;
  c.kind = p.kind;
  c.fileList = p.file;
  c.description = p.description;
  c.majorVersion = p.major;
  c.minorVersion = p.minor;
  c.buildVersion = p.build;
  c.text = p.text;
  c.valid = true;
  return c;
}

// The candidate is the object the question is put to and the listed part is the argument. Swapping
// the two can change the answer.
struct SameCase {
  const char* name;
  Part candidate;
  Part listed;
  bool same;
};

// What counts as the same depends on the candidate's kind. Kind 5 needs the same major and a minor
// in the same group of ten, so 1.20 matches 1.29 but not 1.30. Kind 1 compares description,
// version and build, and kind 8 only the description. Kind 12 matches a kind 4 entry with equal
// description and version, and another kind 12 under the general rule. Kind 13 matches nothing,
// even an identical entry. In the general rule the text counts and the build does not; kinds 3 and
// 4 also need the same file.
const SameCase kSameCases[] = {
    {"edm 1.20 and 1.29", {5, "E1", "EDM", 1, 29, 0, ""}, {5, "E2", "EDM", 1, 20, 0, ""}, true},
    {"edm 1.20 and 1.30", {5, "E1", "EDM", 1, 30, 0, ""}, {5, "E2", "EDM", 1, 20, 0, ""}, false},
    {"edm 1.20 and 2.20", {5, "E1", "EDM", 2, 20, 0, ""}, {5, "E2", "EDM", 1, 20, 0, ""}, false},
    {"edm ignores descriptions", {5, "E1", "ONE", 1, 21, 0, "a"}, {5, "E2", "TWO", 1, 20, 0, "b"}, true},
    {"system part equal", {1, "F2", "SYS", 2, 10, 3, ""}, {1, "F1", "SYS", 2, 10, 3, ""}, true},
    {"system part other build", {1, "F2", "SYS", 2, 10, 4, ""}, {1, "F1", "SYS", 2, 10, 3, ""}, false},
    {"system part other minor", {1, "F2", "SYS", 2, 11, 3, ""}, {1, "F1", "SYS", 2, 10, 3, ""}, false},
    {"system part other major", {1, "F2", "SYS", 3, 10, 3, ""}, {1, "F1", "SYS", 2, 10, 3, ""}, false},
    {"system part other description", {1, "F2", "SYS2", 2, 10, 3, ""}, {1, "F1", "SYS", 2, 10, 3, ""}, false},
    {"system part against other kind", {1, "F2", "SYS", 2, 10, 3, ""}, {2, "F1", "SYS", 2, 10, 3, ""}, false},
    {"system part ignores text", {1, "F2", "SYS", 2, 10, 3, "a"}, {1, "F1", "SYS", 2, 10, 3, "b"}, true},
    {"kind 8 compares descriptions only", {8, "N", "LANG", 1, 7, 0, "x"}, {8, "O", "LANG", 1, 5, 9, "y"}, true},
    {"kind 8 other description", {8, "N", "LANG2", 1, 7, 0, ""}, {8, "O", "LANG", 1, 7, 0, ""}, false},
    {"kind 8 against kind 3", {8, "N", "LANG", 1, 7, 0, ""}, {3, "O", "LANG", 1, 7, 0, ""}, false},
    {"text file joins its application", {12, "T.TXT", "APP", 2, 5, 0, "APP"}, {4, "A.BIN", "APP", 2, 5, 0, ""}, true},
    {"text file other version", {12, "T.TXT", "APP", 2, 6, 0, "APP"}, {4, "A.BIN", "APP", 2, 5, 0, ""}, false},
    {"text file other description", {12, "T.TXT", "APP2", 2, 5, 0, "APP2"}, {4, "A.BIN", "APP", 2, 5, 0, ""}, false},
    {"text files fall to the general rule", {12, "T1", "APP", 2, 5, 0, "APP"}, {12, "T2", "APP", 2, 5, 0, "APP"}, true},
    {"application against text file", {4, "A.BIN", "APP", 2, 5, 0, ""}, {12, "T.TXT", "APP", 2, 5, 0, "APP"}, false},
    {"parameter files never", {13, "P.PAR", "PAR", 1, 0, 0, ""}, {13, "P.PAR", "PAR", 1, 0, 0, ""}, false},
    {"kind 3 same file", {3, "F", "D", 1, 0, 0, "t"}, {3, "F", "D", 1, 0, 0, "t"}, true},
    {"kind 3 other file", {3, "G", "D", 1, 0, 0, "t"}, {3, "F", "D", 1, 0, 0, "t"}, false},
    {"kind 4 other file", {4, "G", "D", 1, 0, 0, ""}, {4, "F", "D", 1, 0, 0, ""}, false},
    {"kind 9 other text", {9, "F", "D", 1, 0, 0, "u"}, {9, "F", "D", 1, 0, 0, "t"}, false},
    {"kind 2 ignores files", {2, "G", "D", 1, 0, 0, "t"}, {2, "F", "D", 1, 0, 0, "t"}, true},
    {"kind 2 other text", {2, "G", "D", 1, 0, 0, "u"}, {2, "F", "D", 1, 0, 0, "t"}, false},
    {"kind 2 other minor", {2, "F", "D", 1, 1, 0, "t"}, {2, "F", "D", 1, 0, 0, "t"}, false},
    {"kind 2 ignores build", {2, "F", "D", 1, 0, 5, "t"}, {2, "F", "D", 1, 0, 0, "t"}, true},
    {"kind 10 against kind 2", {10, "F", "D", 1, 0, 0, ""}, {2, "F", "D", 1, 0, 0, ""}, false},
    {"edm candidate against kind 6", {5, "F", "D", 1, 0, 0, ""}, {6, "F", "D", 1, 0, 0, ""}, false},
};

class SameTest : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameTest, DecidesFromTheCandidate) {
  const SameCase& c = GetParam();
  EXPECT_EQ(make(c.candidate).IsSameComponent(make(c.listed)), c.same);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameTest, ::testing::ValuesIn(kSameCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// A text file may join an application already listed, but an application does not join a listed
// text file. Callers must therefore ask the candidate about the listed entry, and the order in
// which files are found affects the result.
TEST(UploadComponent, SameIsNotSymmetric) {
  const CUploadComponent text = make({12, "T.TXT", "APP", 2, 5, 0, "APP"});
  const CUploadComponent app = make({4, "A.BIN", "APP", 2, 5, 0, ""});
  EXPECT_TRUE(text.IsSameComponent(app));
  EXPECT_FALSE(app.IsSameComponent(text));
}

// Holds only what a merge may change, the file list and the version. The other fields are checked
// against their values from before the merge.
struct MergeCase {
  const char* name;
  Part candidate;
  Part listed;
  // The listed component afterwards.
  const char* fileList;
  int major, minor;
};

// For kind 8 the candidate replaces the file and version when its minor is equal or higher, and
// the major is not looked at: 2.00 against 1.50 compares 0 with 50, so 1.50 stays. In the kind 4
// and kind 1 rows the candidate's file is appended after a ">" and the version stays.
const MergeCase kMergeCases[] = {
    {"kind 8 higher minor replaces", {8, "L17", "LANG", 1, 7, 0, ""}, {8, "L15", "LANG", 1, 5, 2, "t"}, "L17", 1, 7},
    {"kind 8 lower minor keeps", {8, "L15", "LANG", 1, 5, 0, ""}, {8, "L17", "LANG", 1, 7, 0, ""}, "L17", 1, 7},
    {"kind 8 2.00 does not replace 1.50", {8, "L200", "LANG", 2, 0, 0, ""}, {8, "L150", "LANG", 1, 50, 0, ""},
     "L150", 1, 50},
    {"kind 8 equal replaces", {8, "NEW", "LANG", 1, 5, 0, ""}, {8, "OLD", "LANG", 1, 5, 0, ""}, "NEW", 1, 5},
    {"kind 4 appends", {12, "T.TXT", "APP", 2, 5, 0, "APP"}, {4, "A.BIN", "APP", 2, 5, 0, ""}, "A.BIN>T.TXT", 2, 5},
    {"kind 1 appends", {1, "B.BIN", "SYS", 2, 5, 0, ""}, {1, "A.BIN", "SYS", 2, 5, 0, ""}, "A.BIN>B.BIN", 2, 5},
};

class MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTest, FoldsTheCandidateIntoTheListed) {
  const MergeCase& c = GetParam();
  CUploadComponent listed = make(c.listed);
  // These are copies because MergeInto changes the listed component in place. In the first row the
  // file and minor are replaced, yet the listed text "t" and build 2 must remain, although the
  // candidate carries an empty text and build 0.
  const std::string description = listed.description, text = listed.text;
  const int build = listed.buildVersion;
  make(c.candidate).MergeInto(listed);
  EXPECT_EQ(listed.fileList, c.fileList);
  EXPECT_EQ(listed.majorVersion, c.major);
  EXPECT_EQ(listed.minorVersion, c.minor);
  EXPECT_EQ(listed.description, description);
  EXPECT_EQ(listed.text, text);
  EXPECT_EQ(listed.buildVersion, build);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, ::testing::ValuesIn(kMergeCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Follows the list through two merges: "F1" becomes "F1>F2", then "F1>F2>F3". F3 is still
// recognised after the first merge because kind 1 ignores the file list, and merging leaves the
// description and version alone.
TEST(UploadComponent, ThreeSystemFilesMergeInScanOrder) {
  CUploadComponent listed;
  listed.Assign(1, "F1", "SYS", 2, 10, "");
  for (const char* file : {"F2", "F3"}) {
    CUploadComponent candidate;
    candidate.Assign(1, file, "SYS", 2, 10, "");
    // A failed assertion ends the test here, so nothing is merged into a component it does not
    // match.
    ASSERT_TRUE(candidate.IsSameComponent(listed));
    candidate.MergeInto(listed);
  }
  EXPECT_EQ(listed.fileList, "F1>F2>F3");
}

}  // namespace
}  // namespace upload
