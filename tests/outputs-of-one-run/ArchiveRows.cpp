// The flat zip archive as a client packs produced files: CCompression::CreateZip with a list
// of produced files, the sources deleted after a successful packing where the row asks so.
// The archive's whole content is every file as its own entry, byte for byte; the library
// answers with an HRESULT only.

#include "tests/outputs-of-one-run/Row.h"

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/Compression.h"
#include "Components/Brevin/rinex/ZipPacking.h"
#include "tools/testsupport/TestSupport.h"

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

// Whether the suite's own unzip unpacks the archive at path into exactly these files (by
// their path below the folder it unpacks into) with these bytes: what a user of the archive
// gets back.
bool unpacksTo(const std::string& path, const std::map<std::string, std::string>& files) {
  testsupport::TempDir into;
  if (CCompression::CreateUnZip(path, into.path(), "") != S_OK) return false;
  std::size_t found = 0;
  for (const auto& entry : stdfs::recursive_directory_iterator(into.path()))
    if (entry.is_regular_file()) ++found;
  if (found != files.size()) return false;
  for (const auto& [name, bytes] : files)
    if (bytesOf(into.file(name)) != bytes) return false;
  return true;
}

// "测量" in GBK bytes beside its UTF-8 twin, both read back as "测量" by the suite's unzip.
constexpr const char* kGbkTwin = "\xB2\xE2\xC1\xBF";

// A zip packing of each kind (flat, with folder names) whose entries the suite's unzip reads
// as one name: a file or folder named in GBK bytes beside its UTF-8 twin. Packing both would
// delete both sources and leave an archive the suite cannot unpack: the packing is refused.
Row twinNamesRow(bool withFolderNames) {
  Row row;
  row.name = withFolderNames ? "CreateZipWithSubdirectoriesNameTwins" : "CreateZipNameTwins";
  // The twins are the colliding inputs; every other condition is met by the flat row
  // (CreateZip), whose writer both kinds share.
  row.conditions = {Condition::CollidingInputs};
  row.prepare = [withFolderNames](const std::string& folder, Condition) {
    Scene scene;
    scene.outputFolder = folder + "/out";
    std::map<std::string, std::string> unpacked;
    auto add = [&](const std::string& relative, const std::string& bytes) {
      const std::string path = folder + "/" + relative;
      stdfs::create_directories(stdfs::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << bytes;
      scene.inputs.push_back(path);
      unpacked[rinex::zipEntryName(path, withFolderNames)] = bytes;
    };
    if (withFolderNames) {
      add("src/测量/f.21o", "observations of the utf-8 folder\r\n");
      add(std::string("src/") + kGbkTwin + "/f.21o", "observations of the gbk folder\r\n");
    } else {
      add("c/测量.21o", "utf-8 twin\r\n");
      add(std::string("d/") + kGbkTwin + ".21o", "gbk twin\r\n");
    }
    const std::size_t inputs = scene.inputs.size();
    scene.outputs = {{"the archive", [unpacked, inputs](const std::string& path) {
                        return unpacked.size() == inputs && unpacksTo(path, unpacked);
                      }}};
    scene.command = {folder + "/out/pack.zip"};
    scene.command.insert(scene.command.end(), scene.inputs.begin(), scene.inputs.end());
    return scene;
  };
  row.run = [withFolderNames](const std::string&, const Scene& scene) {
    CConvertedFiles files;
    for (std::size_t i = 1; i < scene.command.size(); ++i)
      files.put_FileData(-1, scene.command[i], static_cast<FileTypeFlag>(0), 0, 0, 0, 0);
    // The sources are deleted after a packing that succeeded.
    const HRESULT result = withFolderNames ? CCompression::CreateZipWithSubdirectories(&files, scene.command[0], 1, 0)
                                           : CCompression::CreateZip(&files, scene.command[0], 1, 0);
    char said[32];
    std::snprintf(said, sizeof said, "HRESULT 0x%08X", static_cast<unsigned>(result));
    return Answer{result == S_OK, said, {}};
  };
  return row;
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

std::vector<Row> archiveRows() { return {flatZipRow(), twinNamesRow(false), twinNamesRow(true)}; }

}  // namespace outputsofonerun
