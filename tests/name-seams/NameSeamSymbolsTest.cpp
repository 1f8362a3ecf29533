// platform/fs's private resolver of GBK text, read from the symbols the built objects
// reference: outside platform/fs no object calls it or takes its address, however its name
// or header is spelt (a macro that pastes the name, a declaration of one's own), which a
// reading of the lines cannot see.
#include "tests/name-seams/NameSeamRules.h"
#include "tests/write-symbols/ObjectSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using writesymbols::Reference;

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The references to the private resolver (nativeFromAnsi, nativeFromAnsiName) of objects
// outside platform/fs, "<object>: <symbol>" each.
std::vector<std::string> privateResolverReferences(const std::vector<Reference>& references) {
  std::vector<std::string> named;
  for (const Reference& r : references)
    if (r.source.rfind("platform/fs/", 0) != 0 && r.symbol.rfind("platform::fs::nativeFromAnsi", 0) == 0)
      named.push_back(r.object + ": " + r.symbol);
  return named;
}

std::vector<Reference> referencesOfList(const char* list) {
  const std::vector<writesymbols::ScannedObject> objects = writesymbols::listedObjects(contentOf(list), TERRAK_BINARY_DIR);
  EXPECT_FALSE(objects.empty()) << list;
  std::string error;
  std::vector<Reference> references = writesymbols::undefinedSymbols(objects, error);
  EXPECT_EQ(error, "");
  return references;
}

TEST(NameSeamSymbols, NoObjectOutsidePlatformFsReferencesThePrivateResolver) {
  const std::vector<Reference> references = referencesOfList(NAME_SEAM_PROGRAM_OBJECTS);
  // A scan that reads no symbol would pass anything: the code list's path must be seen taking
  // its text from the codec of AnsiPath.h, the resolver's public sibling.
  EXPECT_TRUE(std::any_of(references.begin(), references.end(), [](const Reference& r) {
    return r.source == "codelist/library/model/CodelistFilePath.cpp" &&
           r.symbol.rfind("platform::fs::ansiFromNative", 0) == 0;
  })) << "the code list's path is not seen calling platform/fs's codec: the scan reads no symbols";
  EXPECT_EQ(privateResolverReferences(references), std::vector<std::string>{});
}

// A name pasted together by a macro, in a declaration of one's own: no line names the resolver
// or its header, and the symbol does.
TEST(NameSeamSymbols, APastedNameTheLinesDoNotShowIsNamedBySymbol) {
  const std::string form = "PastedResolverName.cpp";
  const std::vector<nameseams::Finding> byLines =
      nameseams::findingsOf("app/" + form, contentOf(std::string(NAME_SEAM_FORM_SOURCES) + "/" + form));
  EXPECT_TRUE(std::none_of(byLines.begin(), byLines.end(),
                           [](const nameseams::Finding& f) { return f.rule == "private-resolver"; }))
      << "the lines show the resolver: the form no longer hides it";
  const std::vector<std::string> named = privateResolverReferences(referencesOfList(NAME_SEAM_FORM_OBJECTS));
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].rfind("name_seam_forms: PastedResolverName.cpp: platform::fs::nativeFromAnsi", 0), 0u) << named[0];
}

TEST(NameSeamSymbols, AVerdictForEachSymbolAndPlace) {
  const struct {
    const char* source;
    const char* symbol;
    bool named;
  } cases[] = {
      {"platform/fs/AnsiPath.cpp", "platform::fs::nativeFromAnsi[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >)", false},
      {"platform/fsx/Open.cpp", "platform::fs::nativeFromAnsi[abi:cxx11](std::basic_string_view<char, std::char_traits<char> >)", true},
      {"codelist/Save.cpp", "platform::fs::nativeFromAnsiName(std::string const&, std::string_view)", true},
      {"codelist/Save.cpp", "platform::fs::ansiFromNative(std::string const&)", false},
      {"codelist/Save.cpp", "nativeFromAnsi", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(privateResolverReferences({{"lib: Object.cpp", c.source, c.symbol}}).size(), c.named ? 1u : 0u)
        << c.source << " " << c.symbol;
}

}  // namespace
