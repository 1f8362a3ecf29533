#pragma once
// The program's string table (module "Vexa") as engine text.

#include <string>

namespace drivers {

// Text of id in code page 936, as the drivers keep their strings.
std::string text(int id);

}  // namespace drivers

namespace drivers {
// The same text in UTF-8, for message boxes.
std::string textUtf8(int id);
}  // namespace drivers
