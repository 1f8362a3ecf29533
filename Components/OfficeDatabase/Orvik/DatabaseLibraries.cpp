// The nine database libraries: plug-ins loaded by full path from the library folder on
// first request, each exporting extern "C" Get<interface> and its runtime-class records.
#include <dlfcn.h>

#include <array>
#include <mutex>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"

namespace orvik {

namespace {

struct LibraryRow {
  const char* file;
  const char* interfaceName;
};

// Row 0 is empty so that the library number 1..9 is the index both here and in LibraryTables:
// library 2 is libSatStore7.so with ISatAvDb.
constexpr std::array<LibraryRow, 10> kLibraries = {{
    {nullptr, nullptr},
    {"libProjStore7.so", "IProjDb"},
    {"libSatStore7.so", "ISatAvDb"},
    {"libCsysStore7.so", "ICoordSystemDb"},
    {"libCsetStore7.so", "ICoordSetDb"},
    {"libCoreStore7.so", "ICoreDb"},
    {"libGnssStore7.so", "IGpsDb"},
    {"libTotStore7.so", "IOstraDb"},
    {"libAntStore7.so", "IAntDb"},
    {"libThemStore7.so", "IThemDb"},
}};

using Factory = void* (*)();

// The slots of one index belong together: a factory points into the module of the same slot, so it
// can be called only until the destructor closes the modules.
struct LibraryTables {
  std::array<Factory, 10> factories{};
  std::array<void*, 10> modules{};
  std::array<std::string, 10> names{};
  std::string folder;
  ~LibraryTables() {
    for (void*& module : modules)
      if (module) dlclose(module);
  }
};

LibraryTables& tables() {
  static LibraryTables libraries;
  return libraries;
}

// dladdr finds the loaded file that holds this very function. A path without a slash gives an
// empty folder, and loadLibrary then gives up before dlopen.
std::string ownFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
  const std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// One attempt per library and process: the name slot stays filled whatever happens.
void loadLibrary(int n) {
  LibraryTables& t = tables();
  const auto slot = static_cast<std::size_t>(n);
  if (!t.names[slot].empty()) return;
  t.names[slot] = kLibraries[slot].file;
  const std::string folder = t.folder.empty() ? ownFolder() : t.folder;
  if (folder.empty()) return;
  // RTLD_NOW makes an unresolved symbol fail the load here rather than at a later call; RTLD_LOCAL
  // keeps one plug-in's symbols from serving the next.
  void* module = dlopen((folder + "/" + t.names[slot]).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return;
  // Library 1 must export GetIProjDb.
  const std::string factoryName = std::string("Get") + kLibraries[slot].interfaceName;
  void* factory = dlsym(module, factoryName.c_str());
  // Without its factory the module is closed and its slot stays null, so QueryRuntimeClass finds
  // nothing there either.
  if (!factory) {
    dlclose(module);
    return;
  }
  t.factories[slot] = reinterpret_cast<Factory>(factory);
  t.modules[slot] = module;
}

}  // namespace

// Takes effect for libraries not yet requested, since loadLibrary makes one attempt for each.
void IDatabaseTask::SetLibraryFolder(const std::string& folder) { tables().folder = folder; }

std::string IDatabaseTask::LibraryFolder() {
  const std::string& folder = tables().folder;
  return folder.empty() ? ownFolder() : folder;
}

void* IDatabaseTask::QueryInterface(int n) {
  if (n < 1 || n > 9) return nullptr;
  loadLibrary(n);
  const Factory factory = tables().factories[static_cast<std::size_t>(n)];
  return factory ? factory() : nullptr;
}

// The name "CGeoid" looks up the symbol classCGeoid; a symbol the module does not export gives
// null.
CRuntimeClass* IDatabaseTask::QueryRuntimeClass(int n, const char* className) {
  if (n < 1 || n > 9 || !className || !*className) return nullptr;
  loadLibrary(n);
  void* module = tables().modules[static_cast<std::size_t>(n)];
  if (!module) return nullptr;
  return static_cast<CRuntimeClass*>(dlsym(module, (std::string("class") + className).c_str()));
}

}  // namespace orvik
