#pragma once
// Rows chosen in a folder's listing, handed from the window's thread to the work on them as
// they were listed: the folder once, and each row by its name's bytes (shared with the list's
// row, not copied) and the identity it was listed with. Nothing is built per row and nothing
// is looked at on the disk until a row's file is asked for, so a handover of 100,000 rows
// holds the window for one pass over pointers; the work makes each row's file where it runs
// (a worker may: the rows are read only).

#include "platform/fs/DiskFile.h"

#include <QByteArray>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::ui {

class ListedRows {
 public:
  ListedRows() = default;
  explicit ListedRows(std::filesystem::path folder) : folder_(std::move(folder)) {}

  void reserve(std::size_t count) { rows_.reserve(count); }
  void add(QByteArray name, const std::optional<fs::FileIdentity>& identity) {
    rows_.push_back(Row{std::move(name), identity.value_or(fs::FileIdentity{})});
  }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::filesystem::path& folder() const { return folder_; }
  // The file of the row at index, by the folder and the row's bytes, with its listed identity.
  fs::DiskFile file(std::size_t index) const;

 private:
  // An inode of 0 where the row was listed without an identity (a row is kept small: the
  // rows of a big choice are written on the window's thread).
  struct Row {
    QByteArray name;
    fs::FileIdentity identity;
  };
  std::filesystem::path folder_;
  std::vector<Row> rows_;
};

}  // namespace platform::ui
