#pragma once
// IDispatch served from a fixed table of members: names found without regard to ASCII case,
// arguments checked against the declared kinds and converted to them before the object's
// own call runs.

#include "platform/com/Dispatch.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::com {

enum class MemberKind { Method, PropertyGet, PropertyPut };

struct DispatchMember {
  DISPID id = 0;
  const char* name = "";
  MemberKind kind = MemberKind::Method;
  // The kinds of the arguments in their natural order (a put: the value; a get: its indexes).
  std::vector<VARTYPE> parameters;
  // What the type information tells of the member: the kind a get gives, the parameters'
  // names and the help string.
  VARTYPE result = VT_EMPTY;
  std::vector<const char*> parameterNames = {};
  const char* help = "";
};

// Runs member id with arguments in their natural order, each of its declared kind; a get
// leaves its value in result (empty on entry).
using MemberCall = std::function<HRESULT(DISPID id, VARIANT* arguments, VARIANT* result)>;

class DispatchTable {
 public:
  explicit DispatchTable(std::vector<DispatchMember> members);

  const std::vector<DispatchMember>& members() const { return members_; }
  // The first name is the member's; names of parameters are not known (DISPID_UNKNOWN).
  HRESULT idsOfNames(const OLECHAR* const* names, std::uint32_t count, DISPID* ids) const;
  HRESULT invoke(DISPID id, std::uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                 std::uint32_t* argumentError, const MemberCall& call) const;

 private:
  const DispatchMember* find(DISPID id) const;

  std::vector<DispatchMember> members_;
  std::unordered_map<std::u16string, DISPID> idsByName_;  // names folded to lower case
};

}  // namespace platform::com
