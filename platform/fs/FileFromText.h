#pragma once
// Text that names a file, and back: the one way a typed, pasted or carried path becomes a file.
//
// fileFromText matches the text against the folders it walks, part by part: a part names the
// entry of its very bytes; else the entries that read as it (a name in GBK bytes as its
// characters, a GBK twin by its mark "测量.tesk (GBK)"); else those that read as it without
// regard to ASCII case. A '\' and a '/' both separate parts (the text may be a drive path
// "C:\数据\a.tesk", a path of this machine or one below base), and where a '\' stood, the name
// holding it ("a\b.tesk") is tried too. A text that no entry answers, or that could name two
// files (a\b.tesk beside a folder a holding b.tesk, A.txt and a.txt for "A.TXT"), is refused
// with its reason, naming the file as the user reads it.
//
// The texts of a file go the other way: drivePathText ("C:\数据\测量.tesk") and gbkDrivePath
// (the same as GBK, for callers that keep Windows paths as engine text) are given only where
// the text leads back to that very file, and refused with the reason where it cannot: a name
// holding a '\' (a drive path reads it as a separator), a character GBK cannot hold (a📍.txt),
// a name in GBK bytes beside its UTF-8 twin (its drive text would name the twin; its GBK
// text names it, and the UTF-8 twin has none).

#include "platform/fs/DiskFile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

// Whether the last part of a text must exist (open, delete) or may be new (save, create): the
// parts from the first that names nothing on are taken by the text's own bytes (a new name in
// a folder, or new folders and a name below it).
enum class LastPart { Existing, MayBeNew };

// Why a text that could name either of two files is refused, after the file's name.
inline constexpr std::string_view kEitherOfTwoFiles =
    ": it could name either of two files (a name holding a backslash, or names differing only in case)";

struct FileFromText {
  std::optional<DiskFile> file;
  std::string refusal;
  // The two files a text refused for naming either of them could name (empty otherwise), for
  // a message that names both.
  std::vector<std::filesystem::path> either = {};
  explicit operator bool() const { return file.has_value(); }
};

// text: UTF-8 as typed or shown (a part in other bytes, from platform/text's toFileName, is
// matched by its bytes). A relative text is below base.
FileFromText fileFromText(std::string_view text, const std::filesystem::path& base,
                          LastPart last = LastPart::Existing);
// The same for engine text (GBK): each part names first the entry of its own bytes (a name
// a program of code page 936 gave, beside its UTF-8 twin too), then as fileFromText; refused
// where it is no GBK text.
FileFromText fileFromGbkText(std::string_view gbk, const std::filesystem::path& base,
                             LastPart last = LastPart::Existing);

struct TextOfFile {
  std::optional<std::string> text;
  std::string refusal;
  explicit operator bool() const { return text.has_value(); }
};

// For a library call that takes paths as text (a caller's, a record's, a joined one): the path
// fileFromText gives with new parts allowed, a relative text's full path below the working
// folder; empty where the text names nothing or two files (the caller answers with
// its own error code).
std::filesystem::path pathOfText(std::string_view text);
std::filesystem::path pathOfGbkText(std::string_view gbk);
// pathOfText of each text, alike in every answer, for many texts at once (the selection of a
// big folder): the texts of one folder share that folder's resolution, so each further name
// costs a look at that name alone.
std::vector<std::filesystem::path> pathsOfTexts(const std::vector<std::string>& texts);
// How many texts this process has resolved whole so far, for tests that count what an
// operation costs per item.
std::size_t wholeTextResolves();

// The listings of the folders a run's texts were matched in, kept for the run: a run that
// names many new files in one folder (the reports of a conversion) lists it once. For one
// run, whose own outputs wait beside their targets under hidden names until its end: a name
// another program adds meanwhile is not seen.
class FolderListings {
 public:
  // No: each call lists the folder again and looks at the names that may read as its own
  // alone (one text's resolve, which must not cost a pass over every name of a big folder).
  enum class Keep { Yes, No };
  explicit FolderListings(Keep keep = Keep::Yes) : keep_(keep == Keep::Yes) {}

  // The names of folder's entries that read as name, its very bytes aside: those whose shown
  // text is name (a GBK twin by its mark), else those that read as it without regard to ASCII
  // case. The folder is listed, and its names indexed, at the first call for it.
  std::vector<std::string> readingAs(const std::filesystem::path& folder, const std::string& name);

 private:
  struct Folder;
  bool keep_;
  std::map<std::string, std::shared_ptr<Folder>> folders_;
};
// pathOfText, matching names in the run's listings.
std::filesystem::path pathOfText(std::string_view text, FolderListings& listings);

// shownPath with a part in GBK bytes beside its UTF-8 twin marked ("C:\测量.tesk (GBK)"), for a
// message that names one twin and must tell it from the other.
std::string shownPathMarked(const std::filesystem::path& path);

// "C:\数据\测量.tesk" (UTF-8) of an absolute path, where fileFromText leads it back there.
TextOfFile drivePathText(const std::filesystem::path& file);
// The same as GBK text, where fileFromGbkText leads it back there.
TextOfFile gbkDrivePath(const std::filesystem::path& file);

}  // namespace platform::fs
