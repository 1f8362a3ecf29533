#pragma once
// Where the hive files are and how they change: reads take the file as it is (never
// writing), a change is a locked read-modify-write finished by an atomic rename.

#include "platform/registry/HiveContent.h"
#include "platform/registry/Registry.h"

#include <functional>
#include <string>

namespace platform::registry {

std::string hiveFilePath(Hive hive);
// The hive as on disk now; a missing or unreadable file is an empty hive, and lines that
// cannot be read are left out.
HiveContent loadHive(Hive hive);
// Runs change on the current content under the lock and saves when it returns true.
// Returns "" or the reason the hive could not be changed, naming the file.
std::string changeHive(Hive hive, const std::function<bool(HiveContent&)>& change);

}  // namespace platform::registry
