// INI files through the private-profile functions (ulm.ini, Mirel.INI, .app/.par and every
// other profile): the file is read by path as the programs read it, and parsed as text,
// which must come back byte for byte, also after a change to one key.

#include "fuzz/FuzzWorkspace.h"
#include "platform/profile/IniDocument.h"
#include "platform/profile/PrivateProfile.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Each call reads the file again, so only the first few sections and keys are looked up.
void readSome(const std::string& path) {
  namespace profile = platform::profile;
  constexpr std::size_t kLookups = 8;
  std::size_t lookups = 0;
  for (const std::string& section : profile::sectionNames(path)) {
    for (const auto& [key, value] : profile::sectionEntries(path, section)) {
      if (++lookups > kLookups) return;
      profile::getString(path, section, key, "", 16);
      profile::getInt(path, section, key, -1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::asText(data, size);
  readSome(fuzz::writeInput("input.ini", data, size));

  platform::profile::IniDocument document = platform::profile::IniDocument::parse(text);
  fuzz::require(document.text() == text, "an INI file is written back as read");
  const auto sections = document.sectionNames();
  // Names the profile functions refuse to write (empty, holding a line break or NUL) are
  // not changed here either.
  if (sections.empty() || sections.front().empty() ||
      sections.front().find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    return 0;
  document.setValue(sections.front(), "FuzzKey", "1");
  const platform::profile::IniDocument changed = platform::profile::IniDocument::parse(document.text());
  fuzz::require(changed.value(sections.front(), "FuzzKey") == std::optional<std::string>("1"),
                "a written key reads back");
  return 0;
}
