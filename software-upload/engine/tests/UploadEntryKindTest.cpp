/*
 * Checks that entryKindOf sorts an upload entry into one kind by trying its rules in a fixed
 * order. Each case fills some slots of an entry with descriptors, often so that several rules
 * would fit, and the expected kind shows which one wins. The parameter file comes first, then the
 * application part 4000, the system language and the character set; the type of the main object
 * decides last. An entry with nothing in it counts as an application.
 */
#include "software-upload/engine/UploadEntryKind.h"

#include "software-upload/engine/DlInfoObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace upload {
namespace {

struct Object {
  int type;
  std::uint32_t identifier;
  std::string name;
};

struct KindCase {
  const char* rule;
  // An empty optional leaves its slot unset, which is how a case without a main object is built.
  std::optional<Object> main;
  std::optional<Object> further1;
  bool characterSet;
  UploadEntryKind kind;
};

// The entry stores only the pointer, so keep owns the descriptor and has to live as long as the
// entry is used. Growing the vector moves the unique_ptrs but not the objects they point to.
CDlInfoObject* make(std::vector<std::unique_ptr<CDlInfoObject>>& keep, const Object& object) {
  DlInfoFields fields;
  fields.objectType = static_cast<std::int16_t>(object.type);
  fields.identifier = object.identifier;
  fields.name = object.name;
  keep.push_back(std::make_unique<CDlInfoObject>(fields));
  return keep.back().get();
}

TEST(UploadEntryKind, TheFirstRuleThatAppliesWins) {
  const Object parameters{109, 0, "PARAM"};
  const Object system{4, 0, "SYS"};
  // Type 100 with 4000 wins over its own name System and over the character set. Identifiers 999
  // and 11001 lie right beside 1000 and 11000, so in those cases the name alone makes the
  // language.
  const std::vector<KindCase> cases = {
      {"parameter file before a language", parameters, Object{100, 1000, "System"}, true,
       UploadEntryKind::ParameterFile},
      {"type 100 with 4000 is an application", system, Object{100, 4000, "System"}, true,
       UploadEntryKind::Application},
      {"identifier 1000", system, Object{101, 1000, "TEXT"}, false, UploadEntryKind::SystemLanguage},
      {"identifier 11000", system, Object{101, 11000, "TEXT"}, false, UploadEntryKind::SystemLanguage},
      {"identifier 4000 of another type", system, Object{101, 4000, "TEXT"}, false,
       UploadEntryKind::SystemLanguage},
      {"name System 8", std::nullopt, Object{101, 999, "System 8"}, true,
       UploadEntryKind::SystemLanguage},
      {"name SYSTEM in any case", std::nullopt, Object{101, 11001, "sYsTeM"}, true,
       UploadEntryKind::SystemLanguage},
      {"name system 8 is case-sensitive", std::nullopt, Object{101, 0, "system 8"}, false,
       UploadEntryKind::Application},
      {"character set before the main object", system, Object{101, 0, "TEXT"}, true,
       UploadEntryKind::CharacterSet},
      {"no main object", std::nullopt, std::nullopt, false, UploadEntryKind::Application},
      {"system type 111", Object{111, 0, "S"}, std::nullopt, false, UploadEntryKind::SystemObject},
      {"system type 6", Object{6, 0, "S"}, std::nullopt, false, UploadEntryKind::SystemObject},
      {"firmware type 204", Object{204, 0, "F"}, std::nullopt, false, UploadEntryKind::Firmware},
      {"firmware type 211", Object{211, 0, "F"}, std::nullopt, false, UploadEntryKind::Firmware},
      {"other type", Object{100, 0, "APP1"}, std::nullopt, false, UploadEntryKind::Application},
  };
  for (const KindCase& c : cases) {
    std::vector<std::unique_ptr<CDlInfoObject>> keep;
    CUploadListEntry entry;
    if (c.main) entry.Set(UploadSlot::Main, make(keep, *c.main));
    if (c.further1) entry.Set(UploadSlot::Further1, make(keep, *c.further1));
    if (c.characterSet) entry.Set(UploadSlot::CharacterSet1, make(keep, Object{300, 0, "CHR"}));
    EXPECT_EQ(entryKindOf(&entry), c.kind) << c.rule;
  }
  EXPECT_EQ(entryKindOf(nullptr), UploadEntryKind::None);
}

}  // namespace
}  // namespace upload
