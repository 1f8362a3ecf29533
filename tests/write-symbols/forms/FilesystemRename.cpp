// A file renamed through std::filesystem.
#include <filesystem>

void renameThroughFilesystem(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::rename(from, to);
}
