// The upload library's calls on the instrument's system loader and on the loaders of its
// units (distance meter, target recognition, target search): open, erase, tokens, close.

#include "maker/loadix107/Loadix107.h"

#include "maker/loadix107/Call.h"
#include "maker/loadix107/Requests.h"
#include "maker/loadix107/Wire.h"

#include <cstring>
#include <string>

namespace loadix107 {

using namespace detail;

namespace {

// A token travels in pieces of this many bytes; the last piece is marked.
constexpr std::size_t kPiece = 480;

// Erase and close share their request types across the units; the single payload byte says which
// unit is meant.
short tellUnit(std::uint8_t type, LoaderUnit unit) {
  std::string payload;
  putU8(payload, unit);
  return tell(type, payload);
}

// The unit byte comes first, then the mode as 16 bits. Units whose public open call has no mode
// parameter pass 0.
short open(LoaderUnit unit, short mode) {
  std::string payload;
  putU8(payload, unit);
  lkr106::putU16(payload, static_cast<std::uint16_t>(mode));
  return tell(kLoaderOpen, payload);
}

// Cuts the token into pieces, each sent as its own request with the unit and a last-piece mark in
// front. A token of 1000 characters goes out as 480, 480 and 40, marked 0, 0 and 1; one of 960 as
// two full pieces, the second marked 1.
short sendToken(LoaderUnit unit, const char* token) {
  if (token == nullptr) return badArgument();
  const std::size_t length = std::strlen(token);
  std::size_t at = 0;
  // The body runs once even for an empty token, which therefore goes out as one empty piece marked
  // as last.
  do {
    const std::size_t piece = length - at < kPiece ? length - at : kPiece;
    std::string payload;
    putU8(payload, unit);
    putU8(payload, at + piece == length ? 1 : 0);
    payload.append(token + at, piece);
    // Stops at the first piece that fails. Earlier pieces have already been sent and nothing is
    // undone here, so the caller decides how to go on from the returned code.
    if (const short rc = tell(kLoaderTransfer, payload); rc != RC_OK) return rc;
    at += piece;
  } while (at < length);
  return RC_OK;
}

}  // namespace

short SLDR_GetSWVersion(short& release, short& version, short& subversion) {
  return threeNumbers(kLoaderGetSwVersion, release, version, subversion);
}
short SLDR_OpenTransfer() { return open(kSystemUnit, 0); }
short SLDR_Erase() { return tellUnit(kLoaderErase, kSystemUnit); }
short SLDR_Transfer(const char* token) { return sendToken(kSystemUnit, token); }
short SLDR_CloseTransfer() { return tellUnit(kLoaderClose, kSystemUnit); }

short EDM_SLDR_OpenTransfer(short mode) { return open(kEdmUnit, mode); }
short EDM_SLDR_Erase() { return tellUnit(kLoaderErase, kEdmUnit); }
short EDM_SLDR_Transfer(const char* token) { return sendToken(kEdmUnit, token); }
short EDM_SLDR_CloseTransfer() { return tellUnit(kLoaderClose, kEdmUnit); }

short Krexa_SLDR_OpenTransfer(short mode) { return open(kKrexaUnit, mode); }
short Krexa_SLDR_Erase() { return tellUnit(kLoaderErase, kKrexaUnit); }
short Krexa_SLDR_Transfer(const char* token) { return sendToken(kKrexaUnit, token); }
short Krexa_SLDR_CloseTransfer() { return tellUnit(kLoaderClose, kKrexaUnit); }

// This unit has open, transfer and close only; there is no erase call for it, and its open sends
// mode 0.
short Krexa_SQR_SLDR_OpenTransfer() { return open(kScanraUnit, 0); }
short Krexa_SQR_SLDR_Transfer(const char* token) { return sendToken(kScanraUnit, token); }
short Krexa_SQR_SLDR_CloseTransfer() { return tellUnit(kLoaderClose, kScanraUnit); }

}  // namespace loadix107
