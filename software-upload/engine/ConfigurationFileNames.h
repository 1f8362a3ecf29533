#pragma once
// The PC names of one configuration save. Each copy wants a name (its instrument name, or for a
// language file the configuration's name and the language's suffix); no two files of the save
// may share one, since the later would replace the earlier. Copies that keep their instrument
// name (and the parameter file) hold their names first; each language file then takes its name,
// or, when another file of the save has it already, the first free name made by adding 2, 3, …
// to it (MY_CONF._xx, MY_CONF._xx2). Names are compared as the PC compares them: byte for byte.

#include <string>
#include <vector>

namespace upload {

struct ConfigurationFileName {
  std::string wanted;
  // A language file renamed after its configuration and language (its name may move on).
  bool renamed = false;
  // The name it gets; differs from wanted only where another file of the save had it.
  std::string given;
};

void giveDistinctNames(std::vector<ConfigurationFileName>& names, const std::vector<std::string>& reserved);

}  // namespace upload
