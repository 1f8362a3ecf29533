// A file removed through std::filesystem.
#include <filesystem>

bool removeThroughFilesystem(const std::filesystem::path& path) { return std::filesystem::remove(path); }
