// The manager's one use of the converter front end: it lives with the storage library,
// which links the converter (the model cannot: the converter builds on the model).
#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/model/CLObjectManager.h"
#include "platform/fs/FileFromText.h"

std::string CCLObjectManager::GetCodelistNameFromIvraFile(const std::string& path) const {
  const std::filesystem::path native = platform::fs::pathOfGbkText(path);
  if (native.empty()) return {};
  CCLConverter converter;
  return converter.ReadCodelistNameFromIvra(native.string());
}
