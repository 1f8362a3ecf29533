// Bytes an instrument sends on the road-alignment record link, in reads of any size: the
// receive passes (records split at every mark, packed pairs decoded, "Download Finish"
// answered) and the upload passes (one framed line per "Upload Start").

#include "fuzz/FuzzWorkspace.h"
#include "road-alignment/engine/RecordPasses.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const char* const kMarks[] = {"!", "#", "$", "&", "<>"};
  halvo::ReceivePass receive;
  receive.setMark(kMarks[data[0] % 5]);
  halvo::UploadPass upload;
  upload.start({"1000,0,99999999.999,3000,5000", "P1,100,200,0,x"});
  const std::size_t chunk = 1 + data[1] % 16;
  std::size_t sent = 0;
  for (std::size_t at = 2; at < size; at += chunk) {
    const std::string bytes(reinterpret_cast<const char*>(data) + at, std::min(chunk, size - at));
    const halvo::PassResult r = receive.run(bytes);
    fuzz::require(r.reply.empty() || r.reply == std::string("?\r\n\0", 4), "the only receive reply is the finish answer");
    sent += upload.run(bytes, receive.mark()).reply.size();
  }
  for (int drain = 0; drain < 64; ++drain) receive.run("");
  fuzz::require(sent <= 2 * 64 + 32, "an upload sends its lines and the finish once");
  return 0;
}
