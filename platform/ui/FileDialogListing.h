#pragma once
// A folder's listing as the file dialog's worker reads it: the entries by their bytes, in the
// order the list shows them, with the names shown and, for the details look, each name's size
// and time of its last change. The window's thread only filters and fills the list.

#include "platform/fs/FolderListing.h"
#include "platform/ui/FileDialog.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::ui {

// A listed row's data: its name's bytes, whether it is a folder, its name as the listing
// shows it (a program may retitle the row), and where its entry was listed: its folder's
// device and its own inode.
constexpr int kNameRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;
constexpr int kListedTextRole = Qt::UserRole + 2;
constexpr int kDeviceRole = Qt::UserRole + 3;
constexpr int kInodeRole = Qt::UserRole + 4;

struct EntryFacts {
  bool known = false;
  std::uintmax_t size = 0;
  std::int64_t modifiedSeconds = 0;
};

// Read on the worker (the path's own status, a link followed).
EntryFacts factsOf(const std::filesystem::path& path);

// Whether an entry comes before another in the list: folders first, then by the names shown,
// letters of either case together.
bool listedBefore(bool folder, const QString& shown, bool otherFolder, const QString& otherShown);

struct FileDialog::Listing {
  std::filesystem::path folder;
  // Where not empty, these names alone are read again (named, index for index).
  std::vector<std::string> names;
  std::mutex mutex;
  bool finished = false;
  std::optional<std::vector<fs::FolderEntry>> entries;
  std::vector<QString> shown;  // entries' names as shown, index for index
  std::vector<std::optional<fs::FolderEntry>> named;
  std::unordered_map<std::string, EntryFacts> facts;
};

}  // namespace platform::ui
