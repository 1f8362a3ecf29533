/*
 * Builds files whose contents carry an index into allNames(), and turns what a program shows of
 * them back into the bytes of that zoo file. The writers put the index into a list name, a code or
 * a layer name; the lookups try each index in turn and give an empty string when none matches.
 * Both sides must spell the marks alike: L, C or Z, then the number.
 */
#include "tests/same-file/CodeListFiles.h"

#include "maker/tarn025/Tarn025.h"
#include "tools/testsupport/TestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace samefile {

namespace {

// A code-list database file whose one list is named "L<index>", holding the code "C<index>"
// where withCode.
std::string codeListFile(std::size_t index, bool withCode) {
  testsupport::TempDir dir;
  if (TRN_SetWorkDB(dir.path().c_str()) != TRN_OK) return {};
  _TRN_CODELIST list{};
  const std::string name = "L" + std::to_string(index);
  std::memcpy(list.name, name.data(), name.size());
  std::memcpy(list.fileName, "list.crf", 8);
  short handle = -1;
  if (TRN_Create(&list) != TRN_OK || TRN_Open(&list, &handle, TRN_MODE_EDIT) != TRN_OK) return {};
  if (withCode) {
    _TRN_LAYER layer{};
    std::memcpy(layer.name, "Layer", 5);
    _TRN_THEMCODE code{};
    const std::string text = "C" + std::to_string(index);
    std::memcpy(code.code, text.data(), text.size());
    code.objectType = 1;
    if (TRN_Add(handle, &layer) == TRN_OK) {
      // Read after TRN_Add was handed the layer, so the code refers to the layer just added.
      code.layerId = layer.id;
      TRN_Add(handle, &code);
    }
  }
  TRN_Close(handle);
  return dir.read("list.crf");
}

}  // namespace

std::string codeListFileBytes(std::size_t index) { return codeListFile(index, false); }

std::string codeListFileWithCodeBytes(std::size_t index) { return codeListFile(index, true); }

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
  // A sample without this text comes back unchanged, carrying no index.
  if (const std::size_t at = bytes.find(layer); at != std::string::npos)
    bytes.replace(at, layer.size(), "17,2,\"Z" + std::to_string(index) + "\"");
  return bytes;
}

std::string zooBytesOfCodeWords(const Zoo& zoo, const std::string& words) {
  const std::vector<std::string> names = allNames();
  // The space after the number keeps C1 from matching inside C10.
  for (std::size_t i = 0; i < names.size(); ++i)
    for (const char* before : {"+", " "})
      if (words.find(before + ("C" + std::to_string(i)) + " ") != std::string::npos) return zoo.bytesOf(names[i]);
  return {};
}

std::string zooBytesOfLayers(const Zoo& zoo, const std::string& layers) {
  const std::vector<std::string> names = allNames();
  std::string bytes;
  // The ';' put in front lets the first layer match too, and the closing one keeps Z1 from
  // matching Z10. Bytes are appended in index order: "Z2;Z1;" gives file 1, then file 2.
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((";" + layers).find(";Z" + std::to_string(i) + ";") != std::string::npos) bytes += zoo.bytesOf(names[i]);
  return bytes;
}

}  // namespace samefile
