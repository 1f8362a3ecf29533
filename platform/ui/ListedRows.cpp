/*
 * Rebuilds a chosen row's disk file from the folder and the name's bytes; index must be below
 * size(), or at() throws.
 */
#include "platform/ui/ListedRows.h"

#include <string>

namespace platform::ui {

fs::DiskFile ListedRows::file(std::size_t index) const {
  const Row& row = rows_.at(index);
  std::optional<fs::FileIdentity> identity;
  if (row.identity.inode != 0) identity = row.identity;
  return fs::DiskFile(folder_ / std::string(row.name.constData(), static_cast<std::size_t>(row.name.size())),
                      identity);
}

}  // namespace platform::ui
