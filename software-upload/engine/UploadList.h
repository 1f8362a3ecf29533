#pragma once
// CUploadList: the upload steps built from a descriptor list, in transfer order: the entries
// put at the front (system software, system parts without a main object, character sets
// that make a step of their own), then the main objects in file-list order, each with the
// objects that belong to it. It remembers the default application's entry for the engine.
// Entries point into the descriptor list, which must outlive the upload list.

#include "software-upload/engine/DlInfoList.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

namespace upload {

enum class UploadSlot {
  Main,
  Further1,
  Further2,
  Further3,
  CharacterSet1,
  CharacterSet2,
  CharacterSet3,
  TextFile,
};

class CUploadListEntry {
 public:
  CDlInfoObject* Get(UploadSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  void Set(UploadSlot slot, CDlInfoObject* descriptor) { slots_[static_cast<std::size_t>(slot)] = descriptor; }
  CDlInfoObject* GetMainObject() const { return Get(UploadSlot::Main); }
  // Further object n (1 to 3).
  CDlInfoObject* GetFurtherObject(int n) const { return Get(static_cast<UploadSlot>(static_cast<int>(UploadSlot::Main) + n)); }
  // Character set n (1 to 3).
  CDlInfoObject* GetCharacterSet(int n) const {
    return Get(static_cast<UploadSlot>(static_cast<int>(UploadSlot::Further3) + n));
  }
  CDlInfoObject* GetTextFile() const { return Get(UploadSlot::TextFile); }
  // The family of the first filled slot among the main and the three further objects; 100 without.
  std::int16_t GetInstrumentFamily() const;

 private:
  std::array<CDlInfoObject*, 8> slots_{};
};

class CUploadList {
 public:
  // 1 when built; 0 when refused after its message (61206, 61210, 61211) was shown. The
  // entries built before a refusal stay in the list.
  int Build(CDlInfoList& descriptors);

  int GetCount() const { return static_cast<int>(entries_.size()); }
  CUploadListEntry* GetAt(int index) const { return entries_[static_cast<std::size_t>(index)].get(); }
  CUploadListEntry* GetDefaultApplicationEntry() const { return defaultEntry_; }
  // Removes and deletes the entry at index (the descriptors stay in their list).
  void RemoveAt(int index);

 private:
  // The entries present now: a phase works on these, not on those it adds.
  std::vector<CUploadListEntry*> snapshot() const;
  CUploadListEntry* addFront();
  CUploadListEntry* addBack();
  void placeMainObjects(CDlInfoList& descriptors);
  bool placeFurtherObjects(CDlInfoList& descriptors);
  bool placeFurtherObjectsOf(CUploadListEntry& entry, CDlInfoList& descriptors);
  bool placeCharacterSets(CDlInfoList& descriptors);

  std::deque<std::unique_ptr<CUploadListEntry>> entries_;
  CUploadListEntry* defaultEntry_ = nullptr;
};

}  // namespace upload
