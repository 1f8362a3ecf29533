/*
 * Answers the view's questions about families and commands from constant tables. FamilyOf and
 * NameOfFamily read the name table in opposite directions, and CommandEnabled finds the command's
 * rule and tests the family's bit in its mask. Nothing here keeps state: the caller passes in the
 * family and the busy flag.
 */
#include "software-upload/application/program/CommandRules.h"

#include <initializer_list>

namespace fenlo {

namespace {

struct FamilyName {
  const char* name;
  int family;
};

// Vint600/800 has a family but no rule lists 3, so with it only the port settings are enabled.
constexpr FamilyName kFamilies[] = {{"OstraE", 0}, {"OstraF", 1},  {"OstraB/D", 2}, {"Vint600/800", 3},
                                    {"RemvoF", 4}, {"Levra", 5}};

// Sets one bit for each family: {0, 1, 4} gives 1 + 2 + 16 = 19. Numbers have to stay below the
// width of unsigned.
constexpr unsigned families(std::initializer_list<int> list) {
  unsigned mask = 0;
  for (int f : list) mask |= 1u << f;
  return mask;
}

struct Rule {
  int id;
  unsigned families;  // bit n: family n; 0: every family, 100 included
};

constexpr Rule kRules[] = {
    {ID_TRANSFER_FILES, families({0, 1, 2, 4, 5})}, {ID_VIEW_SYSTEM, families({0, 1, 4})},
    {ID_SAVE_CONFIGURATION, families({1})},         {ID_DELETE_APPLICATION, families({0, 1})},
    {ID_DELETE_LANGUAGE, families({0, 1})},         {ID_MEMORY, families({0, 1})},
    {ID_OFFLINE_MODE, families({0, 1})},            {ID_PORT_SETTINGS, 0},
};

// A command added here also needs an entry in kRules, or CommandEnabled keeps it disabled.
constexpr int kCommands[] = {ID_TRANSFER_FILES,  ID_VIEW_SYSTEM, ID_SAVE_CONFIGURATION, ID_DELETE_APPLICATION,
                             ID_DELETE_LANGUAGE, ID_MEMORY,      ID_OFFLINE_MODE,       ID_PORT_SETTINGS};

}  // namespace

std::optional<int> FamilyOf(const std::string& instrument) {
  if (instrument.empty()) return kNoFamily;
  for (const FamilyName& f : kFamilies)
    if (instrument == f.name) return f.family;
  return std::nullopt;
}

std::string NameOfFamily(int family) {
  for (const FamilyName& f : kFamilies)
    if (f.family == family) return f.name;
  return std::string();
}

bool CommandEnabled(int id, int family, bool busy) {
  if (busy) return false;
  for (const Rule& rule : kRules) {
    if (rule.id != id) continue;
    if (rule.families == 0) return true;
    // The range check comes before the shift because family 100 would shift past the mask's width.
    // For family 2 the bit is 4: the transfer mask 55 contains it, the view-system mask 19
    // doesn't.
    return family >= 0 && family < 32 && (rule.families & (1u << family)) != 0;
  }
  return false;
}

const int* InstrumentCommands(int& count) {
  count = static_cast<int>(std::size(kCommands));
  return kCommands;
}

}  // namespace fenlo
