#include "tests/same-file/CodeListFiles.h"

#include "maker/tarn025/Tarn025.h"
#include "tools/testsupport/TestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace samefile {

std::string codeListFileBytes(std::size_t index) {
  testsupport::TempDir dir;
  if (TRN_SetWorkDB(dir.path().c_str()) != TRN_OK) return {};
  _TRN_CODELIST list{};
  const std::string name = "L" + std::to_string(index);
  std::memcpy(list.name, name.data(), name.size());
  std::memcpy(list.fileName, "list.crf", 8);
  short handle = -1;
  if (TRN_Create(&list) != TRN_OK || TRN_Open(&list, &handle, TRN_MODE_EDIT) != TRN_OK) return {};
  TRN_Close(handle);
  return dir.read("list.crf");
}

std::string zooBytesOfList(const Zoo& zoo, const std::string& list) {
  const std::vector<std::string> names = allNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (list == "L" + std::to_string(i)) return zoo.bytesOf(names[i]);
  return {};
}

std::string interchangeFileBytes(std::size_t index) {
  std::ifstream in(testsupport::testdataPath("codelist/sample-codelist.ivr"), std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  std::string bytes = read.str();
  const std::string layer = "17,2,\"Trees\"";
  if (const std::size_t at = bytes.find(layer); at != std::string::npos)
    bytes.replace(at, layer.size(), "17,2,\"Z" + std::to_string(index) + "\"");
  return bytes;
}

std::string zooBytesOfLayers(const Zoo& zoo, const std::string& layers) {
  const std::vector<std::string> names = allNames();
  std::string bytes;
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((";" + layers).find(";Z" + std::to_string(i) + ";") != std::string::npos) bytes += zoo.bytesOf(names[i]);
  return bytes;
}

}  // namespace samefile
