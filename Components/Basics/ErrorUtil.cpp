/*
 * Keeps one error entry per thread id in a single map for the process. SetLastByRes only resolves
 * its text and then goes through SetLast, which replaces the calling thread's entry; GetLast
 * copies that entry out under the same guard.
 */
#include "Components/Basics/ErrorUtil.h"

#include "Components/Basics/SyncGuard.h"
#include "platform/strings/StringTable.h"

#include <map>
#include <thread>

namespace {

struct LastError {
  CString text;
  std::uint32_t code1 = 0;
  std::uint32_t code2 = 0;
};

struct LastErrorStore {
  CCriticalSectionSyncGuard guard;
  std::map<std::thread::id, LastError> entries;
};

// Built on first use, so a call from another static's constructor finds a ready store.
LastErrorStore& store() {
  static LastErrorStore errors;
  return errors;
}

}  // namespace

void CErrorUtil::SetLast(const char* text, std::uint32_t code1, std::uint32_t code2) {
  LastErrorStore& s = store();
  CSyncGuardLock lock(s.guard, false);
  lock.Acquire();
  s.entries[std::this_thread::get_id()] = LastError{text ? text : "", code1, code2};
}

void CErrorUtil::SetLastByRes(HINSTANCE module, unsigned stringId, std::uint32_t code1, std::uint32_t code2) {
  std::string text;
  if (module && module->stringTableModule)
    text = platform::strings::loadStringGbk(module->stringTableModule, stringId);
  SetLast(text.c_str(), code1, code2);
}

bool CErrorUtil::GetLast(CString& text, std::uint32_t* code1, std::uint32_t* code2) {
  LastErrorStore& s = store();
  CSyncGuardLock lock(s.guard, true);
  lock.Acquire();
  // A thread without an entry gets an empty one here, which yields "", codes 0 and the result
  // false.
  const LastError& entry = s.entries[std::this_thread::get_id()];
  text = entry.text;
  if (code1) *code1 = entry.code1;
  if (code2) *code2 = entry.code2;
  return !text.empty();
}
