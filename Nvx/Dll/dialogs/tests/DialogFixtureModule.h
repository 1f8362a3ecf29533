#pragma once
// The module of the compiled test templates (DialogFixtures.rc and, with the MinGW windres,
// DialogFixturesMenuData.rc) and a template's bytes by id.

#include "NvxDialogFixtures.h"
#ifdef NVX_FIXTURES_MENU_DATA
#include "NvxDialogFixturesMenuData.h"
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nvxtest {

inline HINSTANCE dialogFixtureModule() {
  static HINSTANCE module = [] {
    HINSTANCE m = platform::ui::resourceModule("NvxDialogFixtures");
    NvxDialogFixtures(m);
#ifdef NVX_FIXTURES_MENU_DATA
    NvxDialogFixturesMenuData(m);
#endif
    return m;
  }();
  return module;
}

inline const std::vector<std::uint8_t>& dialogFixture(unsigned id) {
  const std::vector<std::uint8_t>* bytes = dialogFixtureModule()->findResource(platform::ui::ResourceType::Dialog, id);
  if (!bytes) throw std::runtime_error("no dialog fixture " + std::to_string(id));
  return *bytes;
}

}  // namespace nvxtest
