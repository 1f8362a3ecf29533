/*
 * Answers IDispatch name lookups and calls from a table of members. The constructor indexes the
 * folded names; idsOfNames turns a name into an id, and invoke takes that id, checks the call
 * against the member's entry, converts the arguments and runs the caller's function. The table
 * does not change after construction.
 */
#include "platform/com/DispatchTable.h"

namespace platform::com {
namespace {

// Folds only A to Z, so the result does not depend on a locale.
std::u16string folded(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

std::u16string widened(const char* ascii) {
  std::u16string out;
  // Going through unsigned char keeps a byte above 127 from being sign-extended.
  for (; *ascii != 0; ++ascii) out += static_cast<char16_t>(static_cast<unsigned char>(*ascii));
  return out;
}

// The flag a call of this kind must carry.
std::uint16_t flagOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Method: return DISPATCH_METHOD;
    case MemberKind::PropertyGet: return DISPATCH_PROPERTYGET;
    case MemberKind::PropertyPut: return DISPATCH_PROPERTYPUT;
  }
  return 0;
}

// Named arguments: a put takes exactly DISPID_PROPERTYPUT, the others none.
HRESULT checkNamedArguments(MemberKind kind, const DISPPARAMS& parameters) {
  if (kind != MemberKind::PropertyPut) return parameters.cNamedArgs == 0 ? S_OK : DISP_E_NONAMEDARGS;
  if (parameters.cNamedArgs != 1 || parameters.rgdispidNamedArgs == nullptr ||
      parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
    return DISP_E_PARAMNOTFOUND;
  return S_OK;
}

}  // namespace

DispatchTable::DispatchTable(std::vector<DispatchMember> members) : members_(std::move(members)) {
  // Reads members_, since the parameter has been moved from. emplace keeps the first id when two
  // names fold alike.
  for (const DispatchMember& member : members_) idsByName_.emplace(folded(widened(member.name)), member.id);
}

const DispatchMember* DispatchTable::find(DISPID id) const {
  // The first match wins, so ids should be unique within a table.
  for (const DispatchMember& member : members_)
    if (member.id == id) return &member;
  return nullptr;
}

HRESULT DispatchTable::idsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const {
  if (names == nullptr || ids == nullptr) return E_POINTER;
  if (count == 0) return E_INVALIDARG;
  HRESULT result = S_OK;
  // Runs on after an unknown name, so each slot gets a value and ids[0] is usable even when the
  // result is a failure.
  for (std::uint32_t i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    if (i > 0 || names[i] == nullptr) {
      result = DISP_E_UNKNOWNNAME;
      continue;
    }
    const auto found = idsByName_.find(folded(names[i]));
    if (found == idsByName_.end()) result = DISP_E_UNKNOWNNAME;
    else ids[i] = found->second;
  }
  return result;
}

HRESULT DispatchTable::invoke(DISPID id, std::uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                              std::uint32_t* argumentError, const MemberCall& call) const {
  const DispatchMember* member = find(id);
  // Flags may combine bits: 3, method or get, reaches a member of either kind.
  if (member == nullptr || (flags & flagOf(member->kind)) == 0) return DISP_E_MEMBERNOTFOUND;
  if (parameters == nullptr) return E_INVALIDARG;
  const HRESULT named = checkNamedArguments(member->kind, *parameters);
  if (FAILED(named)) return named;
  const std::size_t count = member->parameters.size();
  if (parameters->cArgs != count || (count > 0 && parameters->rgvarg == nullptr)) return DISP_E_BADPARAMCOUNT;

  // Converted copies, so the caller's arguments stay unchanged.
  std::vector<VARIANT> arguments(count);
  HRESULT outcome = S_OK;
  for (std::size_t i = 0; i < count && SUCCEEDED(outcome); ++i) {
    // With three arguments, natural position 0 is read from passed position 2.
    const std::size_t passedAt = count - 1 - i;
    outcome = VariantChangeType(&arguments[i], &parameters->rgvarg[passedAt], member->parameters[i]);
    if (FAILED(outcome) && argumentError != nullptr) *argumentError = static_cast<std::uint32_t>(passedAt);
  }
  if (SUCCEEDED(outcome)) {
    VARIANT value;
    outcome = call(id, arguments.data(), &value);
    if (result != nullptr) {
      // Frees what result held, so it must be a valid VARIANT on entry. The plain copy then hands
      // over value's contents, which is why value is not cleared here.
      VariantClear(result);
      *result = value;
    } else {
      VariantClear(&value);
    }
  }
  // Arguments after a failed conversion are still empty, so clearing them all works on each path.
  for (VARIANT& argument : arguments) VariantClear(&argument);
  return outcome;
}

}  // namespace platform::com
