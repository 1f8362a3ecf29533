#pragma once
// One pass of the record link's worker, without I/O: the bytes read in, what to list and
// what to write back out. The link runs one of them per read.

#include <optional>
#include <string>
#include <vector>

namespace halvo {

inline constexpr const char* kDownloadFinish = "Download Finish";
inline constexpr const char* kUploadStart = "Upload Start";
inline constexpr const char* kUploadFinish = "Upload Finish\r\n";
inline constexpr char kDownloadReply[] = {'?', '\r', '\n', '\0'};

struct PassResult {
  std::optional<std::string> record;  // to list
  std::string reply;                  // to write to the port
};

// Receiving: bytes collect until the record mark; one record is split off per pass
// (stake-out results and cross-sections decoded), and "Download Finish" is answered once no
// record waits in front of it.
class ReceivePass {
 public:
  void setMark(std::string mark) { mark_ = std::move(mark); }
  const std::string& mark() const { return mark_; }
  void clear() { buffer_.clear(); }
  // Bytes thrown away unread (a purge of the port). When they stop inside a record, the rest
  // of that record still comes and is no record: what arrives next is dropped up to the
  // first record boundary (after a mark, or before a line end). The buffer's own unfinished
  // record went on in them and goes with them.
  void dropped(const std::string& bytes);
  PassResult run(const std::string& bytes);

 private:
  bool atBoundary(const std::string& text) const;
  std::string mark_ = "<>";
  std::string buffer_;
  bool skipToBoundary_ = false;
};

// Uploading: each "Upload Start" from the instrument releases the next line, framed by the
// mark; after the last line "Upload Finish" follows once.
class UploadPass {
 public:
  void start(std::vector<std::string> lines);
  PassResult run(const std::string& bytes, const std::string& mark);

 private:
  std::vector<std::string> lines_;
  std::size_t index_ = 0;
  std::string requests_;
};

}  // namespace halvo
