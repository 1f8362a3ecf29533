/*
 * Builds each refusal by joining fixed words to the given names; no file is looked at, so the
 * caller must already know which reason holds.
 */
#include "platform/fs/NameReasons.h"

namespace platform::fs {

std::string nameHasNoGbkText(const std::string& shown) {
  return shown + " cannot be used: its name holds characters the GBK character set cannot write";
}

// For shown A and otherShown B the text ends in "another file, B", both names unaltered.
std::string gbkNameLeadsElsewhere(const std::string& shown, const std::string& otherShown) {
  return shown + " cannot be used: its name, written in GBK, would name another file, " + otherShown;
}

std::string nameHoldsBackslash(const std::string& shown) { return shown + " cannot be used: its name holds a backslash"; }

std::string gbkNameMeansTwoFiles(const std::string& shown) {
  return shown +
         " cannot be used: its name could mean either of two files (a name holding a backslash, or names differing only "
         "in case)";
}

}  // namespace platform::fs
