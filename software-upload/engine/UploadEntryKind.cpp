/*
 * Sorts an entry of the upload list into one kind by looking at its first further object, its
 * character set and its main object. The tests run in a fixed order and the first match wins;
 * whatever matches none counts as an application.
 */
#include "software-upload/engine/UploadEntryKind.h"

#include "platform/text/Gbk.h"
#include "software-upload/engine/DlInfoObject.h"

#include <algorithm>
#include <initializer_list>

namespace upload {

namespace {

bool typeIsOneOf(const CDlInfoObject* object, std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), object->GetObjectType()) != types.end();
}

}  // namespace

UploadEntryKind entryKindOf(const CUploadListEntry* entry) {
  if (entry == nullptr) return UploadEntryKind::None;
  const CDlInfoObject* main = entry->GetMainObject();
  if (main != nullptr && main->GetObjectType() == 109) return UploadEntryKind::ParameterFile;
  if (const CDlInfoObject* further = entry->GetFurtherObject(1)) {
    const std::uint32_t id = further->GetIdentifier();
    // Must come before the range test: 4000 also lies within 1000 to 11000 and would otherwise be
    // taken for a system language.
    if (further->GetObjectType() == 100 && id == 4000) return UploadEntryKind::Application;
    if (id >= 1000 && id <= 11000) return UploadEntryKind::SystemLanguage;
    if (further->GetName() == "System 8") return UploadEntryKind::SystemLanguage;
    if (platform::text::equalsNoCase(further->GetName(), "System")) return UploadEntryKind::SystemLanguage;
  }
  if (entry->GetCharacterSet(1) != nullptr) return UploadEntryKind::CharacterSet;
  // Also protects the calls below, since typeIsOneOf uses its object without a null test.
  if (main == nullptr) return UploadEntryKind::Application;
  if (typeIsOneOf(main, {4, 5, 6, 105, 106, 111})) return UploadEntryKind::SystemObject;
  if (typeIsOneOf(main, {202, 204, 211})) return UploadEntryKind::Firmware;
  return UploadEntryKind::Application;
}

}  // namespace upload
