#pragma once
// Folders named in GBK bytes beside folders named in UTF-8, made in a test's folder, each with
// the engine text (GBK) that leads back to it: a folder whose name is GBK bytes by those
// bytes, a UTF-8 folder by its characters in GBK, and beside each other the GBK twin by its
// bytes while the UTF-8 twin has none (GBK text names the file of its own bytes).

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct GbkFolder {
  std::string folder;  // native path
  std::string text;    // the text that leads back to it; "" where none does
};

inline std::vector<GbkFolder> makeGbkFolders(const std::string& root) {
  const std::string gbkData = "\xca\xfd\xbe\xdd";     // 数据 in GBK
  const std::string gbkMeasure = "\xb2\xe2\xc1\xbf";  // 测量 in GBK
  const std::vector<GbkFolder> folders = {
      {root + "/" + gbkData, root + "/" + gbkData},
      {root + "/utf8/数据", root + "/utf8/" + gbkData},
      {root + "/twin/" + gbkMeasure, root + "/twin/" + gbkMeasure},
      {root + "/twin/测量", ""},
  };
  for (const GbkFolder& made : folders) std::filesystem::create_directories(made.folder);
  return folders;
}

}  // namespace testsupport
