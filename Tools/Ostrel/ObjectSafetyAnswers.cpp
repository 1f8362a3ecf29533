/*
 * Answers IObjectSafety by asking the object itself, through QueryInterface, whether it has the
 * interface in question.
 */
#include "Tools/Ostrel/ObjectSafetyAnswers.h"

namespace ostrel {
namespace {

HRESULT answers(IUnknown& object, const IID& iid) {
  IUnknown* found = nullptr;
  const HRESULT result = object.QueryInterface(iid, reinterpret_cast<void**>(&found));
  // A successful query added a reference; it is given back at once because only the result code
  // matters here.
  if (SUCCEEDED(result) && found != nullptr) found->Release();
  return result;
}

}  // namespace

HRESULT getSafetyOptions(IUnknown& object, const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) {
  if (supported == nullptr || enabled == nullptr) return E_POINTER;
  *supported = 0;
  *enabled = 0;
  return answers(object, iid);
}

HRESULT setSafetyOptions(IUnknown& object, const IID& iid, std::uint32_t mask, std::uint32_t enabled) {
  if (FAILED(answers(object, iid))) return E_NOINTERFACE;
  return mask == 0 ? S_OK : E_FAIL;
}

}  // namespace ostrel
