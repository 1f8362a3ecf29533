// The file-name dialog's option record and filter strings, and the names read from its
// file-name field.

#include "Nvx/Dll/shell/NvxSelectFilenameNames.h"
#include "Nvx/Dll/shell/NvxSelectFilenameStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Patterns as "name|ext" so one string shows a type's whole pattern list.
std::vector<std::string> PatternTexts(const NVX_SELECT_FILENAME_FILTER& type) {
  std::vector<std::string> texts;
  for (const NvxShellHelper::FILTER& f : type.aPatterns) texts.push_back(f.strName + "|" + f.strExt);
  return texts;
}

// The file types SetFilter makes of a filter string.
std::vector<NVX_SELECT_FILENAME_FILTER> TypesOf(const std::string& filter) {
  // The string is cut twice: first into pairs of description and pattern list, then the second
  // half of a pair into patterns. "Jobs|*.frt; *.cde|" gives one pair, "Jobs" and "*.frt; *.cde",
  // and that list gives "*|frt" and " *|cde".
  std::vector<NVX_PAIR_STRING> pairs, patterns;
  std::vector<NVX_SELECT_FILENAME_FILTER> types;
  NvxExtractFileTypes(filter, pairs);
  for (const NVX_PAIR_STRING& pair : pairs) {
    NvxExtractFilters(pair.strSecond, patterns);
    types.push_back(NvxFileTypeOfPair(pair, patterns));
  }
  return types;
}

// The descriptions cover the whole list of types, while patterns and default extension are
// compared for the first type alone. An empty descriptions list means that the filter string
// yields no type at all.
struct FilterCase {
  const char* name;
  const char* filter;
  std::vector<std::string> descriptions;
  std::vector<std::string> firstPatterns;  // of the first type
  const char* firstDefaultExt;
};

class FilterStringTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterStringTest, TypesPatternsAndDefaultExtension) {
  const FilterCase& c = GetParam();
  const std::vector<NVX_SELECT_FILENAME_FILTER> types = TypesOf(c.filter);
  std::vector<std::string> descriptions;
  for (const NVX_SELECT_FILENAME_FILTER& type : types) {
    descriptions.push_back(type.strDescription);
    EXPECT_FALSE(type.bShowPatterns);
    EXPECT_EQ(type.nUserData, 0);
  }
  EXPECT_EQ(descriptions, c.descriptions);
  if (types.empty()) return;
  EXPECT_EQ(PatternTexts(types.front()), c.firstPatterns);
  EXPECT_EQ(types.front().strDefaultExt, c.firstDefaultExt);
}

// A type counts once a bar closes its pattern list, so "Tesk files (*.tesk)|*.tesk" gives none. A
// pattern splits at its first dot: "*.tar.gz" becomes "*" and "tar.gz". Text without a dot runs on
// over the semicolon to the next dot, as in "job;*" and "crf", and is dropped when no dot follows.
// The default extension comes from a lone pattern: two patterns leave it empty, and so does "*.*".
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterStringTest,
    ::testing::Values(
        FilterCase{"ExportTypes",
                   "CSV (Comma delimited *.csv)|*.csv|Text (Tab delimited *.txt)|*.txt|Formated Text (Space "
                   "delimited *.prn)|*.prn||",
                   {"CSV (Comma delimited *.csv)", "Text (Tab delimited *.txt)", "Formated Text (Space delimited *.prn)"},
                   {"*|csv"},
                   "csv"},
        FilterCase{"AllFiles", "All files (*.*)|*.*||", {"All files (*.*)"}, {"*|*"}, ""},
        FilterCase{"NoSecondBar", "Tesk files (*.tesk)|*.tesk", {}, {}, ""},
        FilterCase{"TwoPatterns", "Executables (*.exe, *.dll)|*.exe;*.dll|", {"Executables (*.exe, *.dll)"},
                   {"*|exe", "*|dll"}, ""},
        FilterCase{"TwoDots", "Archives|*.tar.gz|", {"Archives"}, {"*|tar.gz"}, "tar.gz"},
        FilterCase{"SpaceAfterSemicolon", "Jobs|*.frt; *.cde|", {"Jobs"}, {"*|frt", " *|cde"}, ""},
        FilterCase{"PatternWithoutDotJoinsNext", "Jobs|job;*.crf|", {"Jobs"}, {"job;*|crf"}, "crf"},
        FilterCase{"PatternWithoutDotAtEnd", "Jobs|*.ivr;readme|", {"Jobs"}, {"*|ivr"}, "ivr"},
        FilterCase{"Empty", "", {}, {}, ""},
        FilterCase{"EmptyPatternList", "Anything||", {"Anything"}, {}, ""}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The parameterized tests run under the name "Filters/FilterStringTest", so this plain test can
// use the same suite name beside them.
TEST(FilterStringTest, NothingIsTrimmed) {
  std::vector<NVX_PAIR_STRING> pairs;
  // Four fields make two pairs, and the result is their number. The check stops the test on a
  // mismatch because pairs[1] is read below.
  ASSERT_EQ(NvxExtractFileTypes(" Jobs | *.frt |x|y|", pairs), 2u);
  EXPECT_EQ(pairs[0].strFirst, " Jobs ");
  EXPECT_EQ(pairs[0].strSecond, " *.frt ");
  EXPECT_EQ(pairs[1].strFirst, "x");
  EXPECT_EQ(pairs[1].strSecond, "y");
}

TEST(FileTypeTextTest, PatternsShownOnlyWhenAsked) {
  NVX_SELECT_FILENAME_FILTER type;
  type.strDescription = "Jobs";
  // With no patterns in the type, "*.*" stands in their place.
  EXPECT_EQ(NvxFileTypeText(type), "Jobs (*.*)");
  // A pattern with an empty extension is written without a dot, so "job" and "" read as "job" and
  // not "job.".
  type.aPatterns = {{"*", "frt"}, {"job", ""}};
  EXPECT_EQ(NvxFileTypeText(type), "Jobs (*.frt;job)");
  // Types made from a filter string carry this value too, so a description such as "CSV (Comma
  // delimited *.csv)" is not followed by its patterns a second time.
  type.bShowPatterns = 0;
  EXPECT_EQ(NvxFileTypeText(type), "Jobs");
}

TEST(SelectFilenameStylesTest, DefaultsAndAllFilesType) {
  NVX_SELECT_FILENAME_STYLES styles;
  EXPECT_EQ(styles.bOpen, 1);
  EXPECT_EQ(styles.wMaxFiles, 1);
  EXPECT_EQ(styles.bNoReadOnlyReturn, 1);
  EXPECT_EQ(styles.bOverwritePrompt, 1);
  EXPECT_EQ(styles.bShowDrivesRamdisk, 0);
  EXPECT_TRUE(styles.aFilters.empty());
  styles.AddAllFilesFilter();
  ASSERT_EQ(styles.aFilters.size(), 1u);
  EXPECT_EQ(NvxFileTypeText(styles.aFilters.front()), "All Files (*.*)");
  EXPECT_TRUE(styles.aFilters.front().strDefaultExt.empty());
  // A copied record brings its filter list along.
  NVX_SELECT_FILENAME_STYLES copy = styles;
  EXPECT_EQ(copy.aFilters.size(), 1u);
}

struct NamesCase {
  const char* name;
  const char* text;
  bool ok;
  std::vector<std::string> names;
};

class RetrieveFilenamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(RetrieveFilenamesTest, NamesOfTheField) {
  const NamesCase& c = GetParam();
  // The list starts with an old entry to show that the call replaces the contents, also when it
  // fails: the failing cases expect an empty list.
  std::vector<CString> names{"stale"};
  EXPECT_EQ(NvxRetrieveFilenames(c.text, names) != FALSE, c.ok);
  EXPECT_EQ(names, c.names);
}

// Text without quotes is one name, trimmed at both ends with its inner spaces kept. Quoted names
// are trimmed inside their quotes. A quote left open fails the whole text, so "a.frt" is not
// returned either, and quotes around nothing but blanks give no name and fail.
INSTANTIATE_TEST_SUITE_P(
    Names, RetrieveFilenamesTest,
    ::testing::Values(NamesCase{"Blank", "   ", false, {}},
                      NamesCase{"UnquotedWithSpaces", "  job 1.tesk  ", true, {"job 1.tesk"}},
                      NamesCase{"OneQuoted", "\"job 1.tesk\"", true, {"job 1.tesk"}},
                      NamesCase{"QuotedTrailingSpaceInside", "\"job.tesk \"", true, {"job.tesk"}},
                      NamesCase{"TwoQuoted", "\"a.frt\" \"b.frt\" ", true, {"a.frt", "b.frt"}},
                      NamesCase{"Unclosed", "\"a.frt\" \"b.frt", false, {}},
                      NamesCase{"TooShort", "\"\"", false, {}},
                      NamesCase{"OnlyEmptyQuotes", "\"\" \" \"", false, {}},
                      NamesCase{"ChineseName", "\"\xB2\xE2\xC1\xBF.tesk\"", true, {"\xB2\xE2\xC1\xBF.tesk"}}),
    [](const ::testing::TestParamInfo<NamesCase>& info) { return std::string(info.param.name); });

TEST(DefaultExtensionTest, AddedOnlyToNamesWithoutOneWithinTheLimit) {
  // The number passed beside the extension counts against the limit of 260 together with the name,
  // the dot and the extension. A name that would go over stays as it is; it is neither cut nor
  // reported as an error.
  std::vector<CString> names{"report", "report.dat", std::string(251, 'x')};
  NvxAddDefaultExtension("txt", 6, names);
  EXPECT_EQ(names[0], "report.txt");
  EXPECT_EQ(names[1], "report.dat");
  EXPECT_EQ(names[2], std::string(251, 'x'));  // 251 + 4 + 6 > 260
  std::vector<CString> fits{std::string(250, 'y')};
  NvxAddDefaultExtension("txt", 6, fits);  // 250 + 4 + 6 = 260
  EXPECT_EQ(fits[0], std::string(250, 'y') + ".txt");
}

// The text must begin with "*." after outer blanks are dropped, and blanks after the dot go as
// well. An empty result stands both for "*." and for text that is no such wildcard, like "a*.txt".
TEST(ManualFilterTest, TypedWildcards) {
  EXPECT_EQ(NvxManualEnteredFilter(" *.txt "), "txt");
  EXPECT_EQ(NvxManualEnteredFilter("*.*"), "*");
  EXPECT_EQ(NvxManualEnteredFilter("*. frt"), "frt");
  EXPECT_EQ(NvxManualEnteredFilter("*."), "");
  EXPECT_EQ(NvxManualEnteredFilter("a*.txt"), "");
}

TEST(JoinedNamesTest, FolderSeparatorOnceAndQuotedTexts) {
  EXPECT_EQ(NvxJoinFolderAndName("C:\\data", "a.txt"), "C:\\data\\a.txt");
  // A drive root already ends in a backslash, so none is added.
  EXPECT_EQ(NvxJoinFolderAndName("C:\\", "a.txt"), "C:\\a.txt");
  // The selection text puts a blank after the last name too, while the names text below has blanks
  // just between names. NvxRetrieveFilenames reads this same trailing-blank form back in its
  // TwoQuoted case.
  EXPECT_EQ(NvxQuotedSelectionText({"a.frt", "b.frt"}), "\"a.frt\" \"b.frt\" ");
  EXPECT_EQ(NvxQuotedNamesText({"C:\\a.frt", "C:\\b.frt"}), "\"C:\\a.frt\" \"C:\\b.frt\"");
}

}  // namespace
