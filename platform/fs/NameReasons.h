#pragma once
// Why a file cannot be handed on by its name as GBK text, in the words the user reads: each
// text names the file as shown (its drive path with its twin mark) and says why in plain words.
// Every refusal of a name GBK text cannot carry is built here, so that each reads one way.

#include <string>

namespace platform::fs {

// Its name holds a character GBK has none for.
std::string nameHasNoGbkText(const std::string& shown);
// Its name written in GBK leads to another file, shown as otherShown.
std::string gbkNameLeadsElsewhere(const std::string& shown, const std::string& otherShown);
// A name in its path holds a backslash, which every Windows path reads as a separator.
std::string nameHoldsBackslash(const std::string& shown);
// Its GBK text leads to no single file (a name holding a backslash, or twins by case).
std::string gbkNameMeansTwoFiles(const std::string& shown);

}  // namespace platform::fs
