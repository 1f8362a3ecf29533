// CCLObjectManager: name rules, the short-cut test and error treatment.
#include "codelist/library/model/CLObjectManager.h"

#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/TextRules.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

#include <filesystem>
#include <system_error>

// Blanks around the name don't count, since the tests run on a trimmed copy. The current list's
// own name, in whatever case, is accepted before the duplicate scan, so keeping it or changing
// only its case isn't refused as a clash with itself. With skipOthers the scan is left out and
// just emptiness and characters decide.
bool CCLObjectManager::IsCodelistNameValid(const std::string& name, bool skipOthers) {
  const std::string t = kdr::trimBlanks(name);
  if (t.empty()) return false;
  // In GBK the second byte of a character can equal an ASCII sign such as the backslash, so the
  // search must step by characters; a plain byte search could refuse a good name.
  if (platform::text::gbkFindFirstOf(t, kdr::STR_INVALID_NAME_CHARS) != std::string::npos) return false;
  if (platform::text::equalsNoCase(t, GetCurrentCodelist())) return true;
  if (!skipOthers) {
    for (unsigned i = 0; i < GetCountOfCodelist(); ++i)
      if (platform::text::equalsNoCase(GetCodelist(i), t)) return false;
  }
  return true;
}

bool CCLObjectManager::MakeCodelistNameValid(std::string& name, bool skipOthers) {
  // The trimmed text goes back to the caller even when the answer is false.
  name = kdr::trimBlanks(name);
  return IsCodelistNameValid(name, skipOthers);
}

bool CCLObjectManager::CanMakeCodelistNameValid(const std::string& name, bool skipOthers) {
  // Trimming happens on a copy, so the caller's text stays as typed.
  std::string copy = name;
  return MakeCodelistNameValid(copy, skipOthers);
}

bool CCLObjectManager::IsFolderNameValid(const std::string& folder) {
  // A folder is valid when it names an existing directory by an absolute path, spelled as
  // typed: file names on this system tell case apart.
  const std::string t = kdr::trimBlanks(folder);
  if (t.empty()) return false;
  const auto typed = platform::text::gbkToUtf8Strict(t);
  // Text that doesn't convert strictly to UTF-8 is refused here, before the pointer-like result is
  // read.
  if (!typed || !std::filesystem::path(*typed).is_absolute()) return false;
  // The folder the text names (a folder named in GBK bytes too), read as typed.
  const platform::fs::FileFromText found = platform::fs::fileFromGbkText(t, "/");
  // With an error code, is_directory answers false on a failed look-up instead of throwing.
  std::error_code error;
  if (!found || !std::filesystem::is_directory(found.file->path(), error)) return false;
  std::string reads = platform::text::shownName(found.file->path().lexically_normal().native());
  // Normalising works on the text alone: "/data/x/../lists/" becomes "/data/lists/", and the loops
  // then drop the last slash. The size test keeps the root "/" from becoming empty.
  std::string wanted = std::filesystem::path(*typed).lexically_normal().native();
  while (reads.size() > 1 && reads.back() == '/') reads.pop_back();
  while (wanted.size() > 1 && wanted.back() == '/') wanted.pop_back();
  return reads == wanted;
}

bool CCLObjectManager::MakeFolderNameValid(std::string& folder) {
  folder = kdr::trimBlanks(folder);
  return IsFolderNameValid(folder);
}

bool CCLObjectManager::IsCodeShortCutUnique(const std::string& shortCut, CCodelist* codelist) const {
  // A null codelist stands for the current one. False therefore means either a taken short cut or
  // no valid list to ask.
  const CCodelist* target = codelist != nullptr ? codelist : currentCodelist_;
  if (!IsValid(target)) return false;
  return target->IsShortCutUnique(shortCut);
}

void CCLObjectManager::ThrowCLObjectException(unsigned kind, unsigned id, const std::string& name,
                                              const std::string& reason) const {
  // The messages that name a code-list file (not found, cannot be opened, of an unknown type,
  // cannot be saved) name it as the user reads it, by its drive path.
  const bool namesFile = !name.empty() && (id == 160 || id == 210 || id == 310 || id == 320);
  // For the other ids the name passes through unchanged, as it need not be a path.
  throw CCLObjectException(kind, id, namesFile ? kdr::shownFilePath(name) : name, reason);
}

void CCLObjectManager::RefuseUnstorable(unsigned kind, const std::string& text, std::size_t maxBytes) const {
  if (!kdr::fitsStoredField(text, maxBytes)) ThrowCLObjectException(kind, 101, text);
}

// Stricter in form than IsCodelistNameValid: it throws instead of answering, and neither trims nor
// looks for empty or duplicate names. Bad characters and excess length both end in id 101.
void CCLObjectManager::RefuseInvalidName(unsigned kind, const std::string& name) const {
  if (platform::text::gbkFindFirstOf(name, kdr::STR_INVALID_NAME_CHARS) != std::string::npos)
    ThrowCLObjectException(kind, 101, name);
  RefuseUnstorable(kind, name, kdr::kStoredNameBytes);
}

void CCLObjectManager::TreatException(const std::bad_alloc& error) {
  std::string text = "The data file could not be opened because of this error: ";
  text += std::string(error.what()).substr(0, 260);
  (void)text;
}

void CCLObjectManager::TreatException(const CCLDBException& error) {
  const std::string diagnostic = error.GetExtra1() + ": " + error.GetExtra2() + " " + error.GetIDText();
  (void)diagnostic;
  // Just the id -1 is reported to the user; other ids return quietly to the caller.
  if (error.GetID() == -1) error.ReportError();
}

void CCLObjectManager::TreatException(const orvik::CDatabaseTaskException& error) {
  const std::string diagnostic = std::string(kdr::STR_DB_OFFICE) + ": " + std::to_string(static_cast<int>(error)) +
                                 " " + static_cast<const char*>(error);
  (void)diagnostic;
}
