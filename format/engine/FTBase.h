#pragma once
// The base of every item read from Dralo.ini or Dralo.tpl (profile sections, templates,
// format-string definitions, applications, variables). An item knows both file paths,
// collects notes on missing or bad keys in its error text while it reads, checks values
// against what it expects, writes keys back to the profile file and splits comma lists.
//
// A derived reader calls the base ReadEntries (which empties the error text), fetches its
// keys with GetStringEntry / GetIntegerEntry / GetDoubleEntry, calls ReportError and
// answers IsValid.

#include <functional>
#include <string>
#include <vector>

namespace format {

class CIniFile;

// File kinds passed to the getters.
inline constexpr int kProfileFileKind = 0;
inline constexpr int kTemplateFileKind = 1;

// An integer key that is missing or empty reads as this.
inline constexpr int kMissingInteger = -9999;

// The object that builds items and numbers them (a template numbers its definitions,
// applications and variables).
class CFTItemOwner {
 public:
  virtual int NextItemNumber() = 0;

 protected:
  ~CFTItemOwner() = default;
};

class CFTBase {
 public:
  // An item without owner: both paths from the registry.
  CFTBase();
  // An item of owner: takes owner's next item number; only the template path is set.
  explicit CFTBase(CFTItemOwner& owner);
  virtual ~CFTBase();

  bool IsValid() const { return m_csError.empty(); }
  virtual bool Load();
  virtual bool Save();
  virtual bool ReadEntries();
  virtual bool WriteEntries();

  std::string GetStringEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key,
                             const std::string& expectedValue, const std::string& allowedValues, bool optional,
                             int requiredLength);
  int GetIntegerEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key, bool testRange,
                      int min, int max, bool hasException, int exceptionValue);
  // The value text; the caller converts it.
  std::string GetDoubleEntry(CIniFile& ini, int fileKind, const std::string& section, const std::string& key);
  // Writes into the profile file; a refused write leaves a note. Inside WriteEntriesAtOnce
  // the key is only collected.
  void WriteEntry(const std::string& section, const std::string& key, const std::string& value);
  // Shows the start-up failure message when notes were collected; the notes are not shown.
  void ReportError();
  // After a save: shows message 1104 with the notes that say why the profile was not
  // written, when there are any.
  void ReportSaveError();

  // Appends "," and answers the first element; the list keeps the rest, ending in ",".
  static std::string GetListEntry(std::string& list);
  // The text before the first ","; the list keeps what follows. No comma: "" and no change.
  static std::string SplitList(std::string& list);

  int GetItemNumber() const { return m_nItemNumber; }
  const std::string& GetErrorText() const { return m_csError; }
  int GetFileKind() const { return m_nFileKind; }
  CFTItemOwner* GetOwner() const { return m_pOwner; }
  // Empty when the registry does not say where the file is.
  const std::string& GetProfilePath() const { return m_csProfilePath; }
  const std::string& GetTemplatePath() const { return m_csTemplatePath; }

  // Shows message id as an error box with argument appended.
  static void ShowError(unsigned id, const std::string& argument);

 protected:
  // Writers check what they are about to write against the range the next start reads
  // with, so that a save can never leave a profile that stops the editor. Leaves the range
  // note and answers false when value is outside min..max.
  bool CheckWritableRange(const std::string& section, const std::string& key, int value, int min, int max);
  // Runs writes with every WriteEntry collected, then writes the keys to the profile file
  // in one locked, atomic step: a refused step writes none of them and leaves a note with
  // the reason.
  void WriteEntriesAtOnce(const std::function<void()>& writes);
  void AppendNote(const std::string& note) { m_csError += note; }

  int m_nItemNumber = 0;
  std::string m_csError;
  int m_nFileKind = kProfileFileKind;
  CFTItemOwner* m_pOwner = nullptr;
  std::string m_csProfilePath;
  std::string m_csTemplatePath;

 private:
  struct PendingWrite {
    std::string section, key, value;
  };
  bool m_bCollectingWrites = false;
  std::vector<PendingWrite> m_pendingWrites;
};

// The message ids these items show.
inline constexpr unsigned kMsgStartFailed = 1010;
inline constexpr unsigned kMsgProfileWriteError = 1104;
inline constexpr unsigned kMsgMissingUnitType = 1105;
inline constexpr unsigned kMsgDuplicateUnitType = 1106;
inline constexpr unsigned kMsgNotAFloat = 1250;

}  // namespace format
