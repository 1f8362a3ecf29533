#pragma once
// The reader of the format tools' settings files (Dralo.ini, Dralo.tpl): the whole file is
// read once and typed lookups are answered from memory. It never writes; writes go through
// platform/profile.
//
// The file's bytes are taken as they stand: section headers are kept whole (brackets and
// anything after them), keys match only when the line begins with exactly "key=", and
// nothing is trimmed or folded. One reader is shared by every item of a file, and it
// remembers where the last key was found so that reading a section in file order costs
// one step per key.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace format {

enum class IniLoadResult {
  Loaded,     // the whole file was read
  BadLayout,  // a content or empty line stood before the first section header
  NotOpened,  // the file could not be read; the reader is empty
};

class CIniFile {
 public:
  using Lines = std::vector<std::string>;

  CIniFile() = default;
  virtual ~CIniFile();
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  void Clear();
  // Replaces the content by the file's. After BadLayout what was read before the stray
  // line stays loaded.
  IniLoadResult Load(const std::string& path);
  // Why the last Load did not answer Loaded, naming the file (and the line).
  const std::string& GetLoadError() const { return m_loadError; }

  // name without brackets; nullptr when no section has the header "[name]".
  const Lines* FindSection(const std::string& name);
  bool FindValue(const Lines* lines, const std::string& key, std::string& value);
  bool FindKeyInRange(const Lines* lines, const std::string& key, std::string& value, long first, long end);
  bool IsSection(const std::string& line) const;

  // Each answers false and leaves value untouched when the section or the key is missing.
  bool GetString(const std::string& section, const std::string& key, std::string& value);
  bool GetBool(const std::string& section, const std::string& key, bool& value);
  bool GetDouble(const std::string& section, const std::string& key, double& value);
  bool GetFloat(const std::string& section, const std::string& key, float& value);
  bool GetLong(const std::string& section, const std::string& key, long& value);
  bool GetInt(const std::string& section, const std::string& key, int& value);

 private:
  std::map<std::string, std::unique_ptr<Lines>> m_sections;
  std::string m_lastSectionName;
  long m_lastFoundLine = 0;
  std::string m_loadError;
};

}  // namespace format
