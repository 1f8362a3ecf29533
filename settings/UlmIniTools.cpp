// Tool groups and the user tools installed in them.

#include "platform/profile/LockedFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "settings/UlmIni.h"

#include <algorithm>

namespace {

std::string numbered(const std::string& key, unsigned n) { return key + platform::text::crtFormat("%u", n); }

std::string installedSection(const std::string& group) { return CUlmIni::INSTALLED_SECTION + "_" + group; }

// A group name becomes a list item and part of section names: it must survive both. GBK
// characters are scanned whole, so a trail byte 0x5D is no bracket.
bool usableGroupName(const char* group) {
  // A comma would split the name into two items of the group list, a "]" would end the section
  // header early, and a line break would cut the line in two.
  return group != nullptr && *group != '\0' && platform::text::gbkFindFirstOf(group, ",]\r\n") == std::string_view::npos;
}

}  // namespace

int CUlmIni::GetAvailableGroups(std::vector<std::string>& groups) {
  if (!Initialize()) return 0;
  groups.insert(groups.end(), m_arrGroups.begin(), m_arrGroups.end());
  return 1;
}

// Reads without Initialize, so the store must be initialised before; a group without a text gives
// an empty answer.
std::string CUlmIni::GetMenuText(const std::string& group) {
  std::string text;
  getProfileString(MENUITEM_SECTION + "_" + group, MENU_KEY, EMPTYSTR, text);
  return text;
}

// Counts Name1, Name2 and so on up to the first missing or empty one. A tool behind a gap is not
// counted, so the numbers must stay without gaps; AddUserTool keeps to this by writing at count +
// 1.
unsigned CUlmIni::GetToolCount(const char* group) {
  if (group == nullptr) return 0;
  const std::string section = installedSection(group);
  std::string name;
  unsigned count = 0;
  while (getProfileString(section, numbered(NAME_KEY, count + 1), EMPTYSTR, name)) ++count;
  return count;
}

int CUlmIni::GetInstalledTools(const std::string& group, std::vector<std::string>& tools) {
  if (!Initialize()) return 0;
  const unsigned count = GetToolCount(group.c_str());
  const std::string section = installedSection(group);
  for (unsigned n = 1; n <= count; ++n) {
    std::string name;
    // No lock spans the count and this loop, so a name can vanish in between. Then 0 is answered,
    // with the names read so far already appended.
    if (!getProfileString(section, numbered(NAME_KEY, n), EMPTYSTR, name)) return 0;
    tools.push_back(name);
  }
  return 1;
}

// Groups are searched in list order and the first tool with the name wins, even if a later group
// has another. Uses the loaded groups without calling Initialize.
int CUlmIni::GetToolSettings(const std::string& tool, std::string& path, std::string& exeName) {
  for (const std::string& group : m_arrGroups) {
    const std::string section = installedSection(group);
    std::string name;
    for (unsigned n = 1; getProfileString(section, numbered(NAME_KEY, n), EMPTYSTR, name); ++n) {
      if (name != tool) continue;
      // Both values are read before the test, so a missing path does not keep the program name
      // from being read.
      const int hasPath = getProfileString(section, numbered(PATH_KEY, n), EMPTYSTR, path);
      const int hasExe = getProfileString(section, numbered(EXE_KEY, n), EMPTYSTR, exeName);
      return hasPath && hasExe;
    }
  }
  return 0;
}

int CUlmIni::AddToolGroup(const char* group, const char* menuText) {
  if (!usableGroupName(group) || !Initialize()) return 0;
  const platform::profile::ProfileLock lock(m_csPath);
  if (!lock.locked()) return 0;
  // The groups in memory may be older than the file. They are read again under the lock, because
  // the write below replaces the whole list and would drop a group another program has added.
  m_arrGroups.clear();
  readList(GROUP_SECTION, m_arrGroups);
  if (std::find(m_arrGroups.begin(), m_arrGroups.end(), group) == m_arrGroups.end()) {
    m_arrGroups.push_back(group);
    if (!setProfileString(GROUP_SECTION, m_arrGroups)) {
      // Keeps the groups in memory equal to those in the file after a failed write.
      m_arrGroups.pop_back();
      return 0;
    }
  }
  // Reached for an existing group too: adding it again only replaces its menu text. Without a text
  // the group's own name is shown.
  return setProfileString(MENUITEM_SECTION + "_" + group, MENU_KEY, menuText != nullptr ? menuText : group);
}

// A tool is the same tool when its path and program file match, whatever its shown name.
// A new tool is written whole or not at all: a name without path would count as a tool.
int CUlmIni::AddUserTool(const char* group, const char* name, const char* path, const char* exeName) {
  if (!usableGroupName(group) || !Initialize()) return 0;
  // Spans the count and the writes; otherwise two programs could choose the same free number and
  // overwrite each other's tool.
  const platform::profile::ProfileLock lock(m_csPath);
  if (!lock.locked()) return 0;
  const std::string section = installedSection(group);
  const unsigned count = GetToolCount(group);
  const std::string wantedPath = path != nullptr ? path : "";
  const std::string wantedExe = exeName != nullptr ? exeName : "";
  for (unsigned n = 1; n <= count; ++n) {
    std::string knownPath;
    std::string knownExe;
    getProfileString(section, numbered(PATH_KEY, n), EMPTYSTR, knownPath);
    getProfileString(section, numbered(EXE_KEY, n), EMPTYSTR, knownExe);
    // A known tool is a success without a write, and its stored name stays even if another was
    // passed.
    if (knownPath == wantedPath && knownExe == wantedExe) return 1;
  }
  // Tested only after the search, so a tool already installed is accepted even when no name is
  // passed.
  if (name == nullptr || *name == '\0' || path == nullptr || exeName == nullptr) return 0;

  // With Name1 and Name2 present the new tool gets Name3, Path3 and ExeName3.
  const unsigned n = count + 1;
  const std::string keys[] = {numbered(NAME_KEY, n), numbered(PATH_KEY, n), numbered(EXE_KEY, n)};
  const char* values[] = {name, path, exeName};
  for (std::size_t i = 0; i < 3; ++i) {
    if (setProfileString(section, keys[i], values[i])) continue;
    // If Path3 cannot be written, Name3 is removed again, so GetToolCount does not count it.
    for (std::size_t written = 0; written < i; ++written) platform::profile::deleteKey(m_csPath, section, keys[written]);
    return 0;
  }
  return 1;
}
