/*
 * Tries the installed German locale first; failing that, compiles one into dir_ and sets LOCPATH
 * there before trying again. loaded_ stays false when either localedef or the second setlocale
 * fails.
 */
#include "tools/testsupport/CommaLocale.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace testsupport {

ScopedCommaLocale::ScopedCommaLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
    loaded_ = true;
    return;
  }
  const std::string command = "localedef -i de_DE -f UTF-8 " + dir_.path() + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return;
  locpath_ = std::make_unique<ScopedEnv>("LOCPATH", dir_.path());
  loaded_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

ScopedCommaLocale::~ScopedCommaLocale() { std::setlocale(LC_ALL, "C"); }

}  // namespace testsupport
