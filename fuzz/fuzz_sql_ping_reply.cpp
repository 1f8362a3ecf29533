// Datagrams answering the database-server search (CSQLPing::DecodeResponse): any bytes from
// the network, at most one record each.

#include "Components/Basics/SQLPing.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

struct Decoder : CSQLPing {
  Decoder() : CSQLPing("127.0.0.1") {}
  using CSQLPing::DecodeResponse;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Decoder* decoder = [] {
    CSQLPing::SetResolutionPort(9);  // the discard port of 127.0.0.1: the search finds nothing
    return new Decoder;
  }();
  const std::size_t before = decoder->GetAllSQLServers()->size();
  const bool added = Decoder::DecodeResponse(reinterpret_cast<const char*>(data), static_cast<int>(size), decoder);
  fuzz::require(decoder->GetAllSQLServers()->size() == before + (added ? 1 : 0), "one record per accepted datagram");
  decoder->GetAllSQLServers()->clear();
  return 0;
}
