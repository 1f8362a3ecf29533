#pragma once
// KdrUseLibraryResources: the nested switch that makes the library's own string module
// current (platform/strings' counted module switch). enter != 0 enters, 0 leaves; entering
// returns the count before it, leaving the count after it. module null: the library's own.

#include <string>

int KdrUseLibraryResources(int enter, const char* module = nullptr);

namespace kdr {

// An enter for the life of the object, and the leave at its end.
class LibraryResources {
 public:
  LibraryResources() { KdrUseLibraryResources(1); }
  ~LibraryResources() { KdrUseLibraryResources(0); }
  LibraryResources(const LibraryResources&) = delete;
  LibraryResources& operator=(const LibraryResources&) = delete;
};

// The library's text of id in code page 936, loaded with its resources current; "" when
// the table has no such id.
std::string loadText(unsigned id);

}  // namespace kdr
