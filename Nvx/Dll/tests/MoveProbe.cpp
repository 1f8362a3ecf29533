// Moves a folder between the disk and a tmpfs that exists only for this process: in a
// private mount namespace a tmpfs is mounted on the given empty folder, the source (on
// disk) is moved onto it, its tree listed, then moved back to a second disk folder.
// Output: "there <result> <error>", one line per entry of the tmpfs copy ("f <path>
// <bytes>", "d <path>", "l <path> -> <target>"), "back <result> <error>". Paths are
// native (UTF-8); the moves get them as GBK text.

#include "Nvx/Dll/NvxPaths.h"

#include "platform/text/GbkPath.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sched.h>
#include <sys/mount.h>
#include <vector>

namespace {

CString gbk(const std::string& native) { return platform::text::gbkFromPath(native).value_or(""); }

void list(const std::filesystem::path& root) {
  std::vector<std::string> lines;
  for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
       ++it) {
    const std::string relative = it->path().lexically_relative(root).string();
    if (it->is_symlink()) {
      lines.push_back("l " + relative + " -> " + std::filesystem::read_symlink(it->path()).string());
    } else if (it->is_directory()) {
      lines.push_back("d " + relative);
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      lines.push_back("f " + relative + " " + bytes);
    }
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string source = argv[1], mountPoint = argv[2], back = argv[3];
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("none", mountPoint.c_str(), "tmpfs", 0, "size=16m") != 0) {
    std::printf("no private tmpfs\n");
    return 3;
  }
  const std::string there = mountPoint + "/moved";
  DWORD error = 0;
  int result = NvxDirectoryMove(gbk(source), gbk(there), &error, nullptr);
  std::printf("there %d %u\n", result, error);
  if (result) list(there);
  error = 0;
  result = NvxDirectoryMove(gbk(there), gbk(back), &error, nullptr);
  std::printf("back %d %u\n", result, error);
  return 0;
}
