/*
 * Turns a descriptor list into ordered upload steps in three passes: main objects, the objects
 * that join them, then character sets. The order matters, because the second pass compares names
 * and versions with the main objects placed by the first, and the third asks each entry for the
 * family its filled slots give. The passes walk the whole descriptor list again, and the used mark
 * tells later ones what is already placed. If there is still no entry when the second or third
 * pass starts, parts or character sets make steps by themselves.
 */
#include "software-upload/engine/UploadList.h"

#include "platform/text/Gbk.h"
#include "software-upload/engine/UploadTexts.h"

#include <vector>

namespace upload {
namespace {

constexpr unsigned kTextVersionMismatch = 61206;
constexpr unsigned kTooManyTextObjects = 61210;
constexpr unsigned kTooManyCharacterSets = 61211;
constexpr unsigned kDefaultApplicationName = 61264;

constexpr std::uint32_t kSystemPart1 = 2000;
constexpr std::uint32_t kSystemPart2 = 4000;
constexpr char kSystemName[] = "System";
constexpr char kDefinitionName[] = "Definition";

bool isSystemPart(const CDlInfoObject& d, std::uint32_t identifier) {
  return d.GetObjectType() == 100 && platform::text::equalsNoCase(d.GetName(), kSystemName) &&
         d.GetIdentifier() == identifier;
}

bool isMainType(int type) {
  switch (type) {
    case 3: case 2: case 103: case 102: case 107: case 109: case 4: case 106: case 111: case 5: case 6:
      return true;
    default:
      return false;
  }
}

// These become main objects too, but placeMainObjects leaves their descriptors without the used
// mark. It tests this list before isMainType, so a type added to both would stay unmarked.
bool isUnmarkedMainType(int type) { return type == 211 || type == 204 || type == 105 || type == 202; }

// Whether d may join an entry whose main object is main (before its name is compared).
bool isCandidate(const CDlInfoObject& main, const CDlInfoObject& d) {
  const int mainType = main.GetObjectType();
  const int type = d.GetObjectType();
  // Stands before the used test, so one type-100 descriptor can join several type-107 entries.
  if (mainType == 107) return type == 100;
  if (d.IsUsed()) return false;
  if (mainType == 102 || mainType == 103) return type == 100 || type == 110;
  if (mainType == 2 || mainType == 3) return type == 0;
  return false;
}

}  // namespace

std::int16_t CUploadListEntry::GetInstrumentFamily() const {
  // The system software entry has no main object, so its family comes from Further1.
  for (UploadSlot slot : {UploadSlot::Main, UploadSlot::Further1, UploadSlot::Further2, UploadSlot::Further3})
    if (const CDlInfoObject* d = Get(slot)) return d->GetInstrumentFamily();
  return kNoFamily;
}

void CUploadList::RemoveAt(int index) {
  const auto at = entries_.begin() + index;
  // Has to happen before the erase, which destroys the entry and would leave defaultEntry_
  // dangling. The index is not checked here and must be in range.
  if (at->get() == defaultEntry_) defaultEntry_ = nullptr;
  entries_.erase(at);
}

std::vector<CUploadListEntry*> CUploadList::snapshot() const {
  std::vector<CUploadListEntry*> present;
  // These pointers survive addFront and addBack, because the deque holds owning pointers and the
  // entries themselves do not move. Iterators over entries_ would not survive.
  for (const auto& entry : entries_) present.push_back(entry.get());
  return present;
}

CUploadListEntry* CUploadList::addFront() {
  entries_.push_front(std::make_unique<CUploadListEntry>());
  return entries_.front().get();
}

CUploadListEntry* CUploadList::addBack() {
  entries_.push_back(std::make_unique<CUploadListEntry>());
  return entries_.back().get();
}

int CUploadList::Build(CDlInfoList& descriptors) {
  placeMainObjects(descriptors);
  if (!placeFurtherObjects(descriptors)) return 0;
  if (!placeCharacterSets(descriptors)) return 0;
  return 1;
}

void CUploadList::placeMainObjects(CDlInfoList& descriptors) {
  const std::string defaultName = text(kDefaultApplicationName);
  for (int i = 0; i < descriptors.GetCount(); ++i) {
    CDlInfoObject* d = descriptors.GetAt(i);
    const int type = d->GetObjectType();
    if (isUnmarkedMainType(type)) {
      addBack()->Set(UploadSlot::Main, d);
    } else if (isSystemPart(*d, kSystemPart1)) {
      // The Main slot stays empty, so the later passes treat this as an entry without a main
      // object.
      addFront()->Set(UploadSlot::Further1, d);
      d->MarkUsed();
    } else if (isMainType(type)) {
      CUploadListEntry* entry = addBack();
      entry->Set(UploadSlot::Main, d);
      d->MarkUsed();
      // The name must match exactly, case included; if several entries match, the last one is
      // remembered.
      if ((type == 2 || type == 102) && d->GetName() == defaultName) defaultEntry_ = entry;
    }
  }
}

bool CUploadList::placeFurtherObjects(CDlInfoList& descriptors) {
  if (entries_.empty()) {
    for (int i = 0; i < descriptors.GetCount(); ++i) {
      CDlInfoObject* d = descriptors.GetAt(i);
      if (d->GetObjectType() != 0) continue;
      // Here the parts keep their list order, unlike the leftover parts further down, which go to
      // the front one by one.
      addBack()->Set(UploadSlot::Further1, d);
      d->MarkUsed();
    }
    return true;
  }
  for (CUploadListEntry* entry : snapshot())
    if (!placeFurtherObjectsOf(*entry, descriptors)) return false;
  // Parts that found no main object make steps of their own, the last of them first.
  for (int i = 0; i < descriptors.GetCount(); ++i) {
    CDlInfoObject* d = descriptors.GetAt(i);
    if (d->GetObjectType() != 0 || d->IsUsed()) continue;
    addFront()->Set(UploadSlot::Further1, d);
    d->MarkUsed();
  }
  return true;
}

bool CUploadList::placeFurtherObjectsOf(CUploadListEntry& entry, CDlInfoList& descriptors) {
  CDlInfoObject* main = entry.GetMainObject();
  int count = 0;
  for (int i = 0; i < descriptors.GetCount(); ++i) {
    CDlInfoObject* d = descriptors.GetAt(i);
    // The second system part goes into every entry that is not a type-107 application.
    if (isSystemPart(*d, kSystemPart2) && (main == nullptr || main->GetObjectType() != 107))
      entry.Set(UploadSlot::Further2, d);
    // An entry without a main object takes nothing beyond the second system part.
    if (main == nullptr || !isCandidate(*main, *d)) continue;

    if (main->GetObjectType() == 107) {
      if (d->GetIdentifier() != kSystemPart1 && d->GetName() == kDefinitionName) {
        entry.Set(UploadSlot::Further1, d);
        d->MarkUsed();
      }
      continue;
    }
    if (!platform::text::equalsNoCase(d->GetName(), main->GetName())) continue;
    // A main identifier of 0 accepts any other: a main object with identifier 0 and version 2.1
    // takes a part with identifier 7 and version 2.1. The build number is not compared.
    const bool matches = (d->GetIdentifier() == main->GetIdentifier() || main->GetIdentifier() == 0) &&
                         d->GetVersionMinor() == main->GetVersionMinor() &&
                         d->GetVersionMajor() == main->GetVersionMajor();
    if (!matches) {
      // An object with the right name but the wrong identifier or version refuses the whole build;
      // it is not just left out.
      showMessage(kTextVersionMismatch);
      return false;
    }
    // The text file has a slot of its own and does not count towards the three further objects.
    if (d->GetObjectType() == 110) {
      entry.Set(UploadSlot::TextFile, d);
    } else {
      if (++count > 3) {
        showMessage(kTooManyTextObjects);
        return false;
      }
      // Counts 1 to 3 become Further1 to Further3 only because these follow Main directly in
      // UploadSlot; reordering the enum would break this cast and the one for character sets.
      entry.Set(static_cast<UploadSlot>(static_cast<int>(UploadSlot::Main) + count), d);
    }
    d->MarkUsed();
  }
  return true;
}

bool CUploadList::placeCharacterSets(CDlInfoList& descriptors) {
  if (entries_.empty()) {
    for (int i = 0; i < descriptors.GetCount(); ++i) {
      CDlInfoObject* d = descriptors.GetAt(i);
      if (d->GetObjectType() != 1) continue;
      addBack()->Set(UploadSlot::CharacterSet1, d);
      d->MarkUsed();
    }
    return true;
  }
  for (CUploadListEntry* entry : snapshot()) {
    const int family = entry->GetInstrumentFamily();
    int count = 0;
    for (int i = 0; i < descriptors.GetCount(); ++i) {
      CDlInfoObject* d = descriptors.GetAt(i);
      const int type = d->GetObjectType();
      const bool candidate = !d->IsUsed() && ((type == 1 && family == kOstraE) || (type == 101 && family == kOstraF));
      if (!candidate) continue;
      // A set with a nonzero attribute byte becomes a step of its own and is marked, so entries
      // later in the snapshot pass it over. The new step is not in the snapshot and collects no
      // sets itself.
      if (d->GetAttributeByte() != 0) {
        addFront()->Set(UploadSlot::CharacterSet1, d);
        d->MarkUsed();
        continue;
      }
      // The count starts again for each entry, so a fourth set for the same entry refuses the
      // build.
      if (++count > 3) {
        showMessage(kTooManyCharacterSets);
        return false;
      }
      // Not marked: the same set joins every entry of its family.
      entry->Set(static_cast<UploadSlot>(static_cast<int>(UploadSlot::Further3) + count), d);
    }
  }
  return true;
}

}  // namespace upload
