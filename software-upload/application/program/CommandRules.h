#pragma once
// The main view's instrument families and its commands' enable rules, as data: which names
// make which family (exact, case-sensitive), and for each command the families that may use
// it. Every instrument command is disabled while the view is busy.

#include <optional>
#include <string>

namespace fenlo {

enum CommandId : int {
  ID_TRANSFER_FILES = 57601,
  ID_VIEW_SYSTEM = 30771,
  ID_SAVE_CONFIGURATION = 32796,
  ID_DELETE_APPLICATION = 30777,
  ID_DELETE_LANGUAGE = 32778,
  ID_MEMORY = 32781,
  ID_OFFLINE_MODE = 32782,
  ID_PORT_SETTINGS = 30775,
  ID_HELP = 57670,
  ID_INDICATOR_INSTRUMENT = 59142,
  ID_INDICATOR_BRAND = 59143,
};

inline constexpr int kNoFamily = 100;

// The family of an instrument name; empty for a name not in the table. "" is family 100.
std::optional<int> FamilyOf(const std::string& instrument);
// The instrument name of a family; empty for family 100 and codes not in the table.
std::string NameOfFamily(int family);

// Whether the command may run for family; false for commands the view does not carry.
bool CommandEnabled(int id, int family, bool busy);
// The instrument commands the view carries, in menu order.
const int* InstrumentCommands(int& count);

}  // namespace fenlo
