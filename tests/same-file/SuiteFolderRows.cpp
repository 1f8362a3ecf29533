// The suite installed in a folder of the zoo's names (测量 in GBK bytes beside its UTF-8 twin,
// a name ending in 0x5C, bytes that are no text, names GBK cannot hold), the registry naming
// its folders as the installer writes them (terrak-reg set-folder): the editor's profile and
// templates, the code-list template's shared folder, the settings file and the conversion
// server registered there are that suite's own files, never its twin's.

#include "tests/same-file/SameFileRow.h"

#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/Registration.h"
#include "format/engine/DraloFolders.h"
#include "maker/uxk002/SharedPath.h"
#include "platform/com/Activation.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "settings/UlmIni.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace samefile {
namespace {

namespace stdfs = std::filesystem;
using platform::registry::Hive;

// The names a suite folder is given: one part each.
const std::vector<std::string> kSuiteNames = {kUtf8Twin, kGbkTwin, kEndsIn5C, kNoText, kPin, kFire};

std::string readAll(const stdfs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void put(const stdfs::path& file, const std::string& bytes) {
  stdfs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

stdfs::path suiteOf(const Zoo& zoo, const std::string& name) { return stdfs::path(zoo.folder()) / "suites" / name; }

// Every suite of the zoo's names installed side by side, each file holding its suite's zoo
// bytes (a settings file in its own form), the registry naming the picked one.
void installSuites(const Zoo& zoo, const std::string& picked) {
  for (const std::string& name : kSuiteNames) {
    const stdfs::path suite = suiteOf(zoo, name);
    put(suite / "Global" / "Dralo.ini", zoo.bytesOf(name));
    put(suite / "Shared" / "Templates" / "Dralo" / "Dralo.tpl", zoo.bytesOf(name));
    put(suite / "Shared" / "Templates" / "Codelist" / "KDR.tpl", zoo.bytesOf(name));
    put(suite / "libOstrel.so", zoo.bytesOf(name));
    put(suite / "Global" / "ulm.ini",
        "[FileHeader]\r\nType=ULM_INI\r\nVersion=1.00\r\n[INSTRUMENT_CLASSES]\r\nList=A\r\n[INSTRUMENTS_A]\r\nList=I" +
            std::to_string(&name - kSuiteNames.data()) + "\r\n");
  }
  const stdfs::path suite = suiteOf(zoo, picked);
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath",
                                  platform::fs::storedPathText(suite));
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                  platform::fs::storedPathText(suite / "Shared"));
}

// A surface that names one file of the suite; the row reads it.
Row suiteRow(std::string surface, std::function<std::optional<stdfs::path>()> file) {
  Row row;
  row.surface = std::move(surface);
  row.act = Act::Read;
  row.names = kSuiteNames;
  row.run = [file](const Zoo& zoo, const std::string& name) {
    installSuites(zoo, name);
    Outcome outcome;
    const std::optional<stdfs::path> named = file();
    std::error_code error;
    if (!named || !stdfs::is_regular_file(*named, error)) {
      outcome.refusal = "no file of the suite: " + (named ? named->string() : std::string("none"));
      return outcome;
    }
    outcome.act = Act::Read;
    outcome.seen = readAll(*named);
    return outcome;
  };
  return row;
}

// The settings store loads once per process; each row starts it afresh.
class StoreAccess : public CUlmIni {
 public:
  static void reset() {
    m_bInit = 0;
    m_csPath.clear();
    m_arrClasses.clear();
    m_arrInstruments.clear();
    m_arrGroups.clear();
  }
};

// The settings store's file, told by the one instrument its suite lists ("I<n>").
Row settingsRow() {
  Row row;
  row.surface = "settings store (ulm.ini) of the suite installed there";
  row.act = Act::Read;
  row.names = kSuiteNames;
  row.run = [](const Zoo& zoo, const std::string& name) {
    installSuites(zoo, name);
    StoreAccess::reset();
    Outcome outcome;
    if (!CUlmIni::Initialize() || CUlmIni::GetInstrCount() != 1) {
      outcome.refusal = "the settings store did not load";
      return outcome;
    }
    const std::string instrument = CUlmIni::GetInstr(0);
    for (std::size_t i = 0; i < kSuiteNames.size(); ++i)
      if (instrument == "I" + std::to_string(i)) outcome.seen = zoo.bytesOf(kSuiteNames[i]);
    outcome.act = Act::Read;
    StoreAccess::reset();
    return outcome;
  };
  return row;
}

// The conversion server registered from the suite's folder: activation loads that module.
Row serverRow() {
  return suiteRow("conversion server registered in the suite's folder", []() -> std::optional<stdfs::path> {
    const auto suite = platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath");
    const auto folder = suite ? platform::fs::pathFromStoredText(*suite) : std::nullopt;
    if (!folder || ostrel::registerServer(*folder / "libOstrel.so") != S_OK) return std::nullopt;
    stdfs::path module;
    if (platform::com::inprocServerPath(ostrel::CLSID_Qrd2Rnx, &module) != S_OK) return std::nullopt;
    return module;
  });
}

}  // namespace

std::vector<Row> suiteFolderRows() {
  return {
      suiteRow("format editor's profile of the suite installed there",
               []() -> std::optional<stdfs::path> { return format::DraloProfilePath(); }),
      suiteRow("format editor's templates in the suite's shared folder",
               []() -> std::optional<stdfs::path> { return format::DraloTemplatePath(); }),
      suiteRow("code-list template in the suite's shared folder", []() -> std::optional<stdfs::path> {
        const std::string shared = UxkGetSharedPath(2);
        if (shared.empty()) return std::nullopt;
        const platform::fs::FileFromText found = platform::fs::fileFromText("Templates/Codelist/KDR.tpl", shared);
        return found ? std::optional<stdfs::path>(found.file->path()) : std::nullopt;
      }),
      settingsRow(),
      serverRow(),
  };
}

}  // namespace samefile
