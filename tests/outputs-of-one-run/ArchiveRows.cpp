// The flat zip archive as a client packs produced files: CCompression::CreateZip with a list
// of produced files, the sources deleted after a successful packing where the row asks so.
// The archive's whole content is every file as its own entry, byte for byte; the library
// answers with an HRESULT only.

#include "tests/outputs-of-one-run/Row.h"

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Compression.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace outputsofonerun {
namespace {

namespace stdfs = std::filesystem;

// Whether the zip archive at path holds exactly these entries with these bytes.
bool holdsExactly(const std::string& path, const std::map<std::string, std::string>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) return false;
  bool same = zip_get_num_entries(archive, 0) == static_cast<zip_int64_t>(entries.size());
  for (auto entry = entries.begin(); same && entry != entries.end(); ++entry) {
    zip_file_t* file = zip_fopen(archive, entry->first.c_str(), 0);
    std::string bytes(entry->second.size() + 1, '\0');
    const zip_int64_t got = file ? zip_fread(file, bytes.data(), bytes.size()) : -1;
    if (file) zip_fclose(file);
    same = got == static_cast<zip_int64_t>(entry->second.size()) && bytes.compare(0, entry->second.size(), entry->second) == 0;
  }
  zip_discard(archive);
  return same;
}

Row flatZipRow() {
  Row row;
  row.name = "CreateZip";
  // The packer opens no file but those it packs: another opened file is one of them.
  row.conditions = {Condition::CollidingInputs,   Condition::TargetIsAnInput, Condition::TargetIsAHardLinkOfAnInput,
                    Condition::TargetIsALinkToAnInput, Condition::HeldTarget, Condition::FullFileSystem,
                    Condition::FewDescriptors,    Condition::FifoAtTarget};
  row.prepare = [](const std::string& folder, Condition condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    std::map<std::string, std::string> entries;
    auto add = [&](const std::string& relative, const std::string& bytes) {
      const std::string path = folder + "/" + relative;
      stdfs::create_directories(stdfs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
      scene.inputs.push_back(path);
      entries[stdfs::path(path).filename().string()] = bytes;
    };
    std::string archive = folder + "/out/pack.zip";
    // Deleting the sources after a packing that did not make the archive whole loses them:
    // the rows that must fail ask for it.
    std::string deleteSources = "1";
    switch (condition) {
      case Condition::CollidingInputs:
        // One base name in two folders: one flat entry name.
        add("a/x.21o", "observations of a\r\n");
        add("b/x.21o", "observations of b\r\n");
        break;
      case Condition::FewDescriptors:
        for (int i = 0; i < 1100; ++i) add("many/f" + std::to_string(i) + ".21o", "file " + std::to_string(i) + "\r\n");
        deleteSources = "0";
        break;
      case Condition::TargetIsAnInput:
        // The archive named as a file it packs.
        add("out/x.21o", "observations\r\n");
        add("src/y.21n", "navigation\r\n");
        archive = folder + "/out/x.21o";
        break;
      default:
        add("src/x.21o", "observations\r\n");
        add("src/y.21n", "navigation\r\n");
        break;
    }
    scene.outputs = {{"the archive", [entries](const std::string& path) { return holdsExactly(path, entries); }}};
    if (condition == Condition::TargetIsAHardLinkOfAnInput || condition == Condition::TargetIsALinkToAnInput ||
        condition == Condition::HeldTarget || condition == Condition::FifoAtTarget) {
      scene.blockedTarget = archive;
      scene.blockedInput = scene.inputs.front();
    }
    scene.command = {archive, deleteSources};
    scene.command.insert(scene.command.end(), scene.inputs.begin(), scene.inputs.end());
    return scene;
  };
  row.run = [](const std::string&, const Scene& scene) {
    CConvertedFiles files;
    for (std::size_t i = 2; i < scene.command.size(); ++i)
      files.put_FileData(-1, scene.command[i], static_cast<FileTypeFlag>(0), 0, 0, 0, 0);
    const HRESULT result = CCompression::CreateZip(&files, scene.command[0], scene.command[1] == "1" ? 1 : 0, 0);
    char said[32];
    std::snprintf(said, sizeof said, "HRESULT 0x%08X", static_cast<unsigned>(result));
    return Answer{result == S_OK, said, {}};
  };
  return row;
}

}  // namespace

std::vector<Row> archiveRows() { return {flatZipRow()}; }

}  // namespace outputsofonerun
