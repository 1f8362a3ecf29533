#pragma once
// Resource modules (HINSTANCE): a named bundle of what a program or library kept in its
// resources: its string table (platform/strings, the table of the same name), menus,
// bitmaps, icons, toolbar resources in their binary form and dialog templates, each by
// type and id, and the file the module was loaded from. Modules are made once and live
// for the process; the framework's current resource handle is platform/strings' current
// module. A string the current module lacks is sought along the other loaded modules in
// the order they were made, as the framework's string loader searched its chain.

#include "platform/ui/winapi/WinTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::ui {

enum class ResourceType { Menu, Bitmap, Icon, Toolbar, Dialog };

class ResourceModule {
 public:
  ResourceModule(std::string name, std::string fileName) : name_(std::move(name)), fileName_(std::move(fileName)) {}
  const std::string& name() const { return name_; }
  // The module's file (a native path); its title names files kept per module.
  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string fileName) { fileName_ = std::move(fileName); }

  // The UTF-8 text of id in this module's own string table; false when it has none.
  bool findString(unsigned id, std::string& text) const;
  void addResource(ResourceType type, unsigned id, std::vector<std::uint8_t> bytes);
  // Null when the module holds no such resource.
  const std::vector<std::uint8_t>* findResource(ResourceType type, unsigned id) const;
  // The lowest id among the module's resources of that type (its "first" one, as
  // ExtractIcon's index 0 names the first icon); false when it holds none.
  bool firstResourceId(ResourceType type, unsigned& id) const;

 private:
  std::string name_;
  std::string fileName_;
  std::map<std::pair<ResourceType, unsigned>, std::vector<std::uint8_t>> resources_;
};

}  // namespace platform::ui

using HINSTANCE = platform::ui::ResourceModule*;

namespace platform::ui {

// The module of that name, made (with the given file, or none) on first ask.
HINSTANCE resourceModule(std::string_view name, std::string_view fileName = {});
// The modules made so far, in order.
std::vector<HINSTANCE> loadedModules();

// The framework's current resource handle (AfxGetResourceHandle / AfxSetResourceHandle).
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);

// The framework's string loader: the current module first, then the other loaded modules.
// False, and text unchanged, when none has the id.
bool AfxLoadString(unsigned id, std::string& text);

// GetModuleFileName: the module's file, "" for a null module.
std::string GetModuleFileName(HINSTANCE module);

}  // namespace platform::ui
