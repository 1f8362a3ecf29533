/*
 * Turns a text list of object files into named objects and runs nm over them to collect the
 * symbols they leave undefined. listedObjects splits the list and works out each object's source
 * path from its place in the build tree. undefinedSymbols takes those records, matches nm's output
 * lines back to them by path, and copies name and source into the references it returns, so the
 * paths given to nm must be the ones it prints back.
 */
#include "tests/write-symbols/ObjectSymbols.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace writesymbols {
namespace {

// "<bin>/<folder>/CMakeFiles/<library>.dir/<part>.o": the source "<folder>/<part>", where a
// part climbing out of its folder is written "__".
std::string sourceOf(const std::string& object, const std::string& binaryDir) {
  // Purely lexical, so the object need not exist. With binary dir "/b",
  // "/b/platform/fs/CMakeFiles/fs.dir/__/ui/A.cpp.o" gives folder "platform/fs" and part
  // "../ui/A.cpp.o", which normalize to "platform/ui/A.cpp".
  std::filesystem::path relative = std::filesystem::path(object).lexically_relative(binaryDir);
  std::filesystem::path folder, part;
  bool inTarget = false, afterTarget = false;
  for (const std::filesystem::path& piece : relative) {
    if (afterTarget) {
      part /= piece == "__" ? std::filesystem::path("..") : piece;
    } else if (piece == "CMakeFiles") {
      inTarget = true;
    } else if (inTarget) {
      afterTarget = true;
    } else {
      folder /= piece;
    }
  }
  std::string source = (folder / part).lexically_normal().string();
  if (source.size() > 2 && source.compare(source.size() - 2, 2, ".o") == 0) source.resize(source.size() - 2);
  return source;
}

// Single quotes keep the shell popen starts from reading anything in a path; a quote inside
// closes, escapes and reopens, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& path) {
  std::string out = "'";
  for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::vector<ScannedObject> listedObjects(const std::string& listText, const std::string& binaryDir) {
  std::vector<ScannedObject> objects;
  for (const std::string& line : linesOf(listText)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || tab + 1 >= line.size()) continue;
    const std::string library = line.substr(0, tab), path = line.substr(tab + 1);
    const std::string file = std::filesystem::path(path).filename().string();
    objects.push_back({library + ": " + file.substr(0, file.size() - 2), sourceOf(path, binaryDir), path});
  }
  return objects;
}

std::vector<Reference> undefinedSymbols(const std::vector<ScannedObject>& objects, std::string& error) {
  std::vector<Reference> references;
  std::map<std::string, const ScannedObject*> byPath;
  // The map points into the caller's vector, which must stay unchanged while the map is in use.
  for (const ScannedObject& o : objects) byPath[o.path] = &o;
  constexpr std::size_t kBatch = 200;
  // Batches bound the length of one command line: 450 objects make runs of 200, 200 and 50.
  for (std::size_t first = 0; first < objects.size(); first += kBatch) {
    // -A names the file on each line, so one nm reads a whole batch.
    std::string command = "nm -u -C -A";
    for (std::size_t i = first; i < objects.size() && i < first + kBatch; ++i) command += " " + quoted(objects[i].path);
    // nm's complaints join its output so that the error text below can quote them.
    command += " 2>&1";
    FILE* nm = ::popen(command.c_str(), "r");
    if (nm == nullptr) {
      error = "nm cannot be started";
      return {};
    }
    std::string output;
    char block[65536];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, nm)) > 0;) output.append(block, n);
    // One failing batch drops the references of the earlier ones too, so a caller must look at
    // error before trusting an empty result.
    if (const int status = ::pclose(nm); status != 0) {
      error = "nm failed (" + std::to_string(status) + "): " + output.substr(0, 2000);
      return {};
    }
    for (const std::string& line : linesOf(output)) {
      // "<object>:                 U <symbol>"
      const std::size_t mark = line.find(" U ");
      if (mark == std::string::npos) continue;
      // Searching backwards from the mark finds the colon that ends the path, not one within a
      // symbol such as "std::filesystem::rename(".
      const std::size_t colon = line.rfind(':', mark);
      if (colon == std::string::npos) continue;
      const auto object = byPath.find(line.substr(0, colon));
      if (object == byPath.end()) continue;
      references.push_back({object->second->name, object->second->source, line.substr(mark + 3)});
    }
  }
  return references;
}

}  // namespace writesymbols
