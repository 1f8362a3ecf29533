/*
 * Hands out the final names in two passes that share one set of taken names.
 */
#include "software-upload/engine/ConfigurationFileNames.h"

#include <set>

namespace upload {

void giveDistinctNames(std::vector<ConfigurationFileName>& names, const std::vector<std::string>& reserved) {
  std::set<std::string> taken(reserved.begin(), reserved.end());
  for (ConfigurationFileName& name : names) {
    if (name.renamed) continue;
    name.given = name.wanted;
    taken.insert(name.given);
  }
  for (ConfigurationFileName& name : names) {
    if (!name.renamed) continue;
    name.given = name.wanted;
    // With MY_CONF._xx and MY_CONF._xx2 both taken, the loop stops at 3; each try starts again
    // from wanted.
    for (int number = 2; taken.count(name.given) != 0; ++number) name.given = name.wanted + std::to_string(number);
    taken.insert(name.given);
  }
}

}  // namespace upload
