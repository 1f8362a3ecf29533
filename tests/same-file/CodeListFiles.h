#pragma once
// The zoo's files for the code-list surfaces: each a file of its own, told apart by what the
// program shows once it has read it.

#include "tests/same-file/SameFileRow.h"

#include <cstddef>
#include <string>

namespace samefile {

// An index no zoo name has: a list of the program's own beside the zoo.
inline constexpr std::size_t kNotInTheZoo = 99;

// A code-list database file whose one list is named "L<index>" (GBK text).
std::string codeListFileBytes(std::size_t index);
// The bytes of the zoo file whose list is named list ("L<index>"); empty for another list.
std::string zooBytesOfList(const Zoo& zoo, const std::string& list);
// The same list holding one code, "C<index>", and the bytes of the zoo file whose code the
// code words ("41....+      C3 ") hold.
std::string codeListFileWithCodeBytes(std::size_t index);
std::string zooBytesOfCodeWords(const Zoo& zoo, const std::string& words);

// An interchange file (the suite's sample) whose second layer is named "Z<index>".
std::string interchangeFileBytes(std::size_t index);
// The bytes of the zoo file whose layer the layers (joined by ';') hold; empty for none.
std::string zooBytesOfLayers(const Zoo& zoo, const std::string& layers);

}  // namespace samefile
