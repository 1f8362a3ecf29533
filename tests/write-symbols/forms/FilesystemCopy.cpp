// A file or a tree copied through std::filesystem's copy, which replaces when asked to.
#include <filesystem>

void copyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy(from, to, std::filesystem::copy_options::overwrite_existing);
}
