#pragma once
// Stake-out results and cross-sections arrive with their first field packing two
// coordinates in base 62 ("0"-"9", "A"-"Z", "a"-"z"): the digits behind the sign give the
// first coordinate written, those before it the second, both in thousandths.

#include <string>
#include <string_view>

namespace halvo {

// "1+0,2,3" -> "0.001,0.000,2,3\r\n". The caller passes only records holding a comma.
std::string DecodePackedPair(std::string_view record);

}  // namespace halvo
