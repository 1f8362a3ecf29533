/*
 * Carries the state of a serial transfer from one read to the next: received bytes pile up until a
 * record can be cut off, and upload requests release prepared lines. Each run takes the newest
 * bytes and returns what to list and what to send. Neither class locks anything; RecordLink makes
 * its calls to both under its mutex.
 */
#include "road-alignment/engine/RecordPasses.h"

#include "road-alignment/engine/PackedPair.h"

#include <string_view>

namespace halvo {

bool ReceivePass::atBoundary(const std::string& text) const {
  if (text.empty()) return true;
  const char last = text.back();
  return last == '\r' || last == '\n' || (!mark_.empty() && last == mark_.front());
}

void ReceivePass::dropped(const std::string& bytes) {
  if (bytes.empty()) return;
  const std::size_t lastMark = mark_.empty() ? std::string::npos : buffer_.rfind(mark_.front());
  // With mark "!" a buffer of "1,2!3,4" keeps "1,2!", since that record is complete; without a
  // mark the whole buffer goes.
  buffer_.erase(lastMark == std::string::npos ? 0 : lastMark + 1);
  if (!atBoundary(bytes)) skipToBoundary_ = true;
}

PassResult ReceivePass::run(const std::string& bytes) {
  PassResult result;
  std::string_view arrived(bytes.data(), std::min(bytes.find('\0'), bytes.size()));
  if (skipToBoundary_) {
    const std::size_t lineEnd = arrived.find_first_of("\r\n");
    const std::size_t markAt = mark_.empty() ? std::string::npos : arrived.find(mark_.front());
    if (markAt < lineEnd) arrived.remove_prefix(markAt + 1);
    else if (lineEnd != std::string::npos) arrived.remove_prefix(lineEnd);
    else arrived = {};
    // Stays set while neither a mark nor a line end has come, so a long tail is dropped over
    // several reads.
    skipToBoundary_ = markAt == std::string::npos && lineEnd == std::string::npos;
  }
  buffer_.append(arrived);
  const std::size_t markAt = mark_.empty() ? std::string::npos : buffer_.find(mark_);
  if (markAt != std::string::npos) {
    std::string record = buffer_.substr(0, markAt);
    std::string rest = buffer_.substr(markAt + 1);
    if ((mark_ == "#" || mark_ == "!") && record.find(',') != std::string::npos) {
      record.erase(0, std::min(record.find_first_not_of('\r'), record.size()));
      record.erase(0, std::min(record.find_first_not_of('\n'), record.size()));
      record = DecodePackedPair(record);
    }
    // A record holding the finish text leaves the buffer whole, so the search below still finds
    // the finish, answers it and clears the buffer.
    if (record.find(kDownloadFinish) == std::string::npos) buffer_ = std::move(rest);
    result.record = std::move(record);
  }
  // Records still waiting in front of the finish are split off first, one per pass: the
  // finish empties the buffer.
  const std::size_t finishAt = buffer_.find(kDownloadFinish);
  const std::size_t nextMark = mark_.empty() ? std::string::npos : buffer_.find(mark_);
  if (finishAt != std::string::npos && (nextMark == std::string::npos || nextMark > finishAt)) {
    // The explicit length sends all four bytes; assigning the plain pointer would stop at the
    // closing NUL.
    result.reply.assign(kDownloadReply, sizeof kDownloadReply);
    buffer_.clear();
  }
  return result;
}

void UploadPass::start(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  index_ = 0;
  requests_.clear();
}

PassResult UploadPass::run(const std::string& bytes, const std::string& mark) {
  PassResult result;
  requests_ += bytes;
  if (requests_.find(kUploadStart) == std::string::npos) {
    // Only a request's beginning can matter later; other bytes never pile up.
    const std::size_t keep = std::string_view(kUploadStart).size() - 1;
    // "Upload Start" has 12 characters, so the last 11 are enough to complete a request split
    // between two reads.
    if (requests_.size() > keep) requests_.erase(0, requests_.size() - keep);
    return result;
  }
  requests_.clear();
  if (index_ < lines_.size()) {
    std::string line = lines_[index_];
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    result.reply = mark + line + mark + "\r\n";
    ++index_;
  }
  if (index_ == lines_.size()) {
    result.reply += kUploadFinish;
    // Moving past the end keeps later requests from repeating the finish; an empty list gets it at
    // the first request.
    ++index_;
  }
  return result;
}

}  // namespace halvo
