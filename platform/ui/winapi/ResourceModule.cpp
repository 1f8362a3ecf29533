/*
 * Keeps one process-wide list of modules, each made on first ask, and answers string and resource
 * lookups from them. The current module is held by platform/strings as a name and turned back into
 * a handle through the same list. Loading a string asks that module first, then walks a copy of
 * the list in creation order. The lock guards the list and the filling in of a late file name.
 */
#include "platform/ui/winapi/ResourceModule.h"

#include "platform/strings/StringTable.h"

#include <deque>
#include <mutex>

namespace platform::ui {

namespace {

struct Modules {
  std::mutex lock;
  // Growing a deque at its end leaves references valid; a vector would move the modules and break
  // each HINSTANCE already handed out.
  std::deque<ResourceModule> all;  // stable addresses
};

Modules& modules() {
  static Modules instance;
  return instance;
}

}  // namespace

bool ResourceModule::findString(unsigned id, std::string& text) const {
  const platform::strings::StringTable* table = platform::strings::findTable(name_);
  const char* found = table ? table->find(id) : nullptr;
  if (!found) return false;
  text = found;
  return true;
}

void ResourceModule::addResource(ResourceType type, unsigned id, std::vector<std::uint8_t> bytes) {
  resources_[{type, id}] = std::move(bytes);
}

const std::vector<std::uint8_t>* ResourceModule::findResource(ResourceType type, unsigned id) const {
  auto at = resources_.find({type, id});
  return at == resources_.end() ? nullptr : &at->second;
}

bool ResourceModule::firstResourceId(ResourceType type, unsigned& id) const {
  // Keys sort by type, then id, so this lands on the type's lowest id or, when it has none, on a
  // later type's entry or the end.
  auto at = resources_.lower_bound({type, 0u});
  if (at == resources_.end() || at->first.first != type) return false;
  id = at->first.second;
  return true;
}

HINSTANCE resourceModule(std::string_view name, std::string_view fileName) {
  Modules& all = modules();
  std::lock_guard<std::mutex> guard(all.lock);
  for (ResourceModule& module : all.all)
    if (module.name() == name) {
      // A module first asked for by name alone takes its file from a later call; a file once set
      // is kept.
      if (module.fileName().empty() && !fileName.empty()) module.setFileName(std::string(fileName));
      return &module;
    }
  all.all.emplace_back(std::string(name), std::string(fileName));
  return &all.all.back();
}

std::vector<HINSTANCE> loadedModules() {
  Modules& all = modules();
  std::lock_guard<std::mutex> guard(all.lock);
  std::vector<HINSTANCE> list;
  for (ResourceModule& module : all.all) list.push_back(&module);
  return list;
}

HINSTANCE AfxGetResourceHandle() {
  const std::string current = platform::strings::currentModule();
  // A current name without a module yet gets one here, so it then appears in loadedModules() too.
  return current.empty() ? nullptr : resourceModule(current);
}

void AfxSetResourceHandle(HINSTANCE module) {
  if (module) platform::strings::setCurrentModule(module->name());
}

bool AfxLoadString(unsigned id, std::string& text) {
  HINSTANCE current = AfxGetResourceHandle();
  if (current && current->findString(id, text)) return true;
  for (HINSTANCE module : loadedModules())
    if (module != current && module->findString(id, text)) return true;
  return false;
}

std::string GetModuleFileName(HINSTANCE module) { return module ? module->fileName() : std::string(); }

}  // namespace platform::ui
