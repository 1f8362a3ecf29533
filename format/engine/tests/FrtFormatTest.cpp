// The format model: what a new format holds, its setters' ranges, the string list and
// the searches.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"

#include <gtest/gtest.h>

namespace {

// Returns the pointer NewString handed out, so the searches below can be checked by identity
// instead of by text. An empty application list leaves the string without any application, which
// the searches treat as a case of its own.
FrtFormatString* Add(FrtFormat& format, FrtStringKey key, const char* text,
                     std::vector<std::uint16_t> applications = {}) {
  FrtFormatString* string = nullptr;
  EXPECT_EQ(format.NewString(&string, key), kFrtOk);
  string->SetText(text);
  for (auto application : applications) string->AddApplication(application);
  return string;
}

TEST(FrtFormat, NewFormatHoldsTheDefaults) {
  FrtFormat format;
  EXPECT_EQ(format.GetUnit(kFrtLength), 'M');
  EXPECT_EQ(format.GetUnit(kFrtAngle), 'R');
  EXPECT_EQ(format.GetUnit(kFrtTemperature), 'C');
  EXPECT_EQ(format.GetUnit(kFrtPressure), 'T');
  for (int kind = 1; kind <= 4; ++kind) EXPECT_EQ(format.GetScale(kind), 1.0);
  // The types 1, 8 and 11 each read a different group of default texts; SettersKeepToTheirRanges
  // shows which types share a group.
  for (int type : {1, 8, 11}) EXPECT_EQ(format.GetDefaultText(type), "0000000000000000");
  EXPECT_EQ(format.Header().Type(), "@t:FRT");
  EXPECT_EQ(format.Header().Comment(), "Unknown");
  EXPECT_EQ(format.Header().TemplateName(), "Unknown");
  EXPECT_EQ(format.StringCount(), 0u);
  // Capacity is the room in the list, not the number of strings, so it is 27 while StringCount is
  // still 0.
  EXPECT_EQ(format.Capacity(), 27u);
  EXPECT_EQ(format.Kinds(), 4);
  // A new format already has a read state bound to itself, so it can be read without a separate
  // bind.
  EXPECT_TRUE(format.ReadState().bound);
  EXPECT_EQ(format.ReadState().format, &format);
}

TEST(FrtFormat, SettingsRecordOverridesUnitsAndScales) {
  // Both arrays are ordered by kind with angle first and length second, so 'G' and 2.0 belong to
  // the angle and the fourth scale, 5.0, to the pressure.
  FrtFormat format(FrtFormatSettings{{'G', 'F', 'K', 'B'}, {2.0, 3.0, 4.0, 5.0}});
  EXPECT_EQ(format.GetUnit(kFrtAngle), 'G');
  EXPECT_EQ(format.GetUnit(kFrtLength), 'F');
  EXPECT_EQ(format.GetScale(kFrtAngle), 2.0);
  EXPECT_EQ(format.GetScale(kFrtPressure), 5.0);
}

TEST(FrtFormat, SettersKeepToTheirRanges) {
  FrtFormat format;
  format.SetScale(kFrtPressure, 7.5);
  // The getter has no error answer: a kind outside 1 to 4, such as 0 or 9, gives the pressure's
  // scale. The setter refuses such a kind, so 9.0 is stored nowhere and 7.5 stays.
  EXPECT_EQ(format.GetScale(0), 7.5);
  EXPECT_EQ(format.GetScale(9), 7.5);
  EXPECT_EQ(format.SetScale(5, 9.0), kFrtOutOfRange);
  EXPECT_EQ(format.GetScale(kFrtPressure), 7.5);

  // A default text belongs to a group of types, not to a single one. The text set through 7 is
  // read back through 1, the one set through 8 through 10, and the one set through 12 through 11.
  EXPECT_EQ(format.SetDefaultText(7, "int"), kFrtOk);
  EXPECT_EQ(format.SetDefaultText(8, "float"), kFrtOk);
  EXPECT_EQ(format.SetDefaultText(12, "text"), kFrtOk);
  EXPECT_EQ(format.SetDefaultText(13, "none"), kFrtOutOfRange);
  EXPECT_EQ(format.SetDefaultText(0, "none"), kFrtOutOfRange);
  EXPECT_EQ(format.GetDefaultText(1), "int");
  EXPECT_EQ(format.GetDefaultText(10), "float");
  EXPECT_EQ(format.GetDefaultText(11), "text");
  // Type 0 is refused by the setter, yet the getter answers it with the text of the last group.
  EXPECT_EQ(format.GetDefaultText(0), "text");

  // Unlike SetScale, SetUnit answers kFrtOk for an unknown kind, so callers can't detect the
  // mistake from the code; the length's unit keeps its default.
  EXPECT_EQ(format.SetUnit(7, 'Q'), kFrtOk);
  EXPECT_EQ(format.GetUnit(kFrtLength), 'M');
  EXPECT_EQ(format.SetName(nullptr), kFrtNullArgument);
  // A name that is too long is cut to kMaxName and still accepted; only a null name is an error.
  EXPECT_EQ(format.SetName(std::string(300, 'n').c_str()), kFrtOk);
  EXPECT_EQ(format.GetName().size(), FrtFormat::kMaxName);
}

TEST(FrtFormat, FullListRefusesFurtherStrings) {
  FrtFormat format;
  format.ReserveList(2);
  FrtFormatString* string = nullptr;
  EXPECT_EQ(format.NewString(&string, {2, 1, 10, 0}), kFrtOk);
  // Kinds depends on the first key field of the strings held: 2 while there are only strings of
  // kind 2, 3 once kind 1 has joined them. The empty format above answers 4.
  EXPECT_EQ(format.Kinds(), 2);
  EXPECT_EQ(format.NewString(&string, {1, 1, 10, 0}), kFrtOk);
  EXPECT_EQ(format.Kinds(), 3);
  EXPECT_EQ(format.NewString(&string, {1, 1, 11, 0}), kFrtOutOfMemory);
  // A refused NewString also clears the caller's pointer, so the string of the previous call can't
  // be mistaken for a new one. The list keeps its two strings, and index 2, one past the last,
  // gives null.
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(format.StringCount(), 2u);
  EXPECT_EQ(format.StringAt(2), nullptr);
  EXPECT_EQ(format.ResetList(), kFrtOk);
  EXPECT_EQ(format.Capacity(), 27u);
  // A request for no room is not an error and leaves the capacity at 27, the value ResetList has
  // just restored.
  EXPECT_EQ(format.ReserveList(0), kFrtOk);
  EXPECT_EQ(format.Capacity(), 27u);
}

TEST(FrtFormat, FindStringFallsBackOnlyForRecordStrings) {
  FrtFormat format;
  Add(format, {1, 1, 10, 0}, "");  // a string without text counts as absent
  // Subkind 7 is the general string that stands in when block 10 has no usable record string.
  FrtFormatString* general = Add(format, {1, 7, 10, 0}, "general");
  Add(format, {2, 7, 11, 0}, "input general");

  FrtFormatString* found = nullptr;
  EXPECT_EQ(format.FindString(&found, {1, 1, 10, 0}), kFrtOk);
  EXPECT_EQ(found, general);
  // The fallback is for record strings alone: the general string of block 10 does not answer a
  // search for a block header. A failed search sets the result to null.
  EXPECT_EQ(format.FindBlockHeaderString(&found, 10), kFrtNotFound);
  EXPECT_EQ(found, nullptr);
  // Block 11 does have a general string, but its kind is 2 and the search asks for kind 1, so the
  // fallback does not cross kinds.
  EXPECT_EQ(format.FindString(&found, {1, 1, 11, 0}), kFrtNotFound);

  // Once a record string with text exists it wins over the general one, although the general
  // string was added earlier.
  FrtFormatString* record = Add(format, {1, 1, 10, 0}, "record");
  EXPECT_EQ(format.FindString(&found, {1, 1, 10, 0}), kFrtOk);
  EXPECT_EQ(found, record);
}

TEST(FrtFormat, FindStringFiltersByApplicationAndFindNextContinues) {
  FrtFormat format;
  // Three strings share one key and differ only in their applications: one, two and none. That
  // makes the application filter the only thing that can tell them apart.
  FrtFormatString* first = Add(format, {1, 1, 12, 1}, "a", {101});
  FrtFormatString* second = Add(format, {1, 1, 12, 1}, "b", {102, 103});
  FrtFormatString* third = Add(format, {1, 1, 12, 1}, "c");
  FrtFormatString* application = Add(format, {1, 3, 0, 0}, "app", {104});

  FrtFormatString* found = nullptr;
  EXPECT_EQ(format.FindString(&found, {1, 1, 12, 1}), kFrtOk);
  EXPECT_EQ(found, first);
  // Without a filter the matches come in the order they were added. After the last one, further
  // calls keep answering kFrtNotFound and do not start over.
  EXPECT_EQ(format.FindNextString(&found), kFrtOk);
  EXPECT_EQ(found, second);
  EXPECT_EQ(format.FindNextString(&found), kFrtOk);
  EXPECT_EQ(found, third);
  EXPECT_EQ(format.FindNextString(&found), kFrtNotFound);
  EXPECT_EQ(format.FindNextString(&found), kFrtNotFound);

  EXPECT_EQ(format.FindString(&found, {1, 1, 12, 1}, 103), kFrtOk);
  EXPECT_EQ(found, second);
  // FindNextString keeps the filter of the search it continues. The string without applications
  // follows in the list but does not match 103.
  EXPECT_EQ(format.FindNextString(&found), kFrtNotFound);
  // Application 0 asks for strings that name no application, so the first two are passed over.
  EXPECT_EQ(format.FindString(&found, {1, 1, 12, 1}, 0), kFrtOk);
  EXPECT_EQ(found, third);
  // An application that no string names finds nothing; the string without applications does not
  // serve as a general match.
  EXPECT_EQ(format.FindString(&found, {1, 1, 12, 1}, 105), kFrtNotFound);
  EXPECT_EQ(format.FindApplicationString(&found, 104), kFrtOk);
  EXPECT_EQ(found, application);

  // Both 65535 and -1 mean no filter and count all three strings, while 0 is a real filter that
  // counts only the string without applications.
  EXPECT_EQ(format.CountStrings({1, 1, 12, 1}, 65535), 3);
  EXPECT_EQ(format.CountStrings({1, 1, 12, 1}, -1), 3);
  EXPECT_EQ(format.CountStrings({1, 1, 12, 1}, 102), 1);
  EXPECT_EQ(format.CountStrings({1, 1, 12, 1}, 0), 1);

  second->SetBlockId(11012002);
  EXPECT_EQ(format.FindStringById(&found, 11012002), kFrtOk);
  EXPECT_EQ(found, second);
  EXPECT_EQ(format.FindStringById(&found, 11012003), kFrtNotFound);
}

TEST(FrtFormatString, VariablesAndApplications) {
  FrtFormatString string;
  EXPECT_EQ(string.Key(), (FrtStringKey{1, 1, 0, 0}));
  // An unset reference is not all zeros: its second field starts at 2 and its flags at 1.
  EXPECT_EQ(FrtVarRef(), (FrtVarRef{0, 2, 0, 0, 1}));
  string.AddVariable({5, 1, 9, 10, 1});
  string.AddVariable({6, 2, 9, 20, 1});
  FrtVarRef* reference = nullptr;
  EXPECT_EQ(string.SelectVariable(1, &reference), kFrtOk);
  EXPECT_EQ(reference->code, 6);
  EXPECT_EQ(string.CurrentVariable(), 1u);
  // An index past the end moves the selection back to the first variable instead of leaving it at
  // the last good one.
  EXPECT_EQ(string.SelectVariable(2, &reference), kFrtNotFound);
  EXPECT_EQ(string.CurrentVariable(), 0u);

  // HasApplication(0) is true only while the list is empty, which is why the same call is false
  // after 101 has been added.
  EXPECT_TRUE(string.HasApplication(0));
  EXPECT_EQ(string.AddApplication(101), kFrtOk);
  EXPECT_EQ(string.AddApplication(101), kFrtDuplicate);
  EXPECT_FALSE(string.HasApplication(0));
  EXPECT_TRUE(string.HasApplication(101));
  EXPECT_EQ(string.ApplicationAt(0), 101);
  // A position past the end gives 65535 rather than an error. It also shows that the refused
  // duplicate took no place in the list.
  EXPECT_EQ(string.ApplicationAt(1), 65535);

  string.SetText(std::string(2000, 'x'));
  EXPECT_EQ(string.Text().size(), FrtFormatString::kMaxTextLength);
  string.SetFirstDescription("first");
  // Clear empties variables, applications and text but keeps the descriptions, which need their
  // own call to go.
  string.Clear();
  EXPECT_EQ(string.VariableCount(), 0u);
  EXPECT_EQ(string.ApplicationCount(), 0u);
  EXPECT_EQ(string.Text(), "");
  EXPECT_EQ(string.GetDescriptions()[0], "first");
  string.ClearDescriptions();
  EXPECT_EQ(string.GetDescriptions()[0], "");
}

}  // namespace
