// The COMMENT lines and comment files of CRinexWrite's headers.

#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/RinexFields.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include "Components/Basics/FileReadBuffer.h"
#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// Limit in bytes. A file of exactly 1024000 bytes still passes, as only a larger one is refused.
constexpr unsigned long kLargestCommentFile = 1024000;

// The file's lines with CR LF ends, the last one ended too, so the next header line
// starts in its own first column.
std::string withCrLfLines(std::string_view content) {
  std::string lines;
  // Room for one added CR per 40 bytes plus a closing pair. Shorter lines only make the string
  // grow again.
  lines.reserve(content.size() + content.size() / 40 + 2);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    // Only a bare LF gets a CR, so "a\nb\r\nc" becomes "a\r\nb\r\nc\r\n" and no CR is doubled. The
    // test for i == 0 keeps the look back from reading before the first byte.
    if (c == '\n' && (i == 0 || content[i - 1] != '\r')) lines += '\r';
    lines += c;
  }
  if (!lines.empty() && lines.back() != '\n') lines += "\r\n";
  return lines;
}

}  // namespace

// For each container the common comment comes before the one of this file type, and all of
// fixedComments_ comes before comments_. A missing container or comment is passed over.
void CRinexWrite::AddComment(TargetFileType type, CBlocksFile* file) {
  for (IRinexCommentContainer* container : {fixedComments_, comments_}) {
    if (!container) continue;
    for (TargetFileType key : {TargetCommon, type}) {
      IRinexComment* comment = nullptr;
      if (container->get_CommentByType(key, &comment) == S_OK && comment) WriteComment(comment, file);
    }
  }
}

void CRinexWrite::appendCommentTexts(IRinexComment* comment, Line& out) {
  std::int32_t count = 0;
  if (comment->get_Count(&count) != S_OK) return;
  for (std::int32_t index = 0; index < count; ++index) {
    CString text;
    if (comment->get_Text(index, text) == S_OK) rinex::appendHeaderLine(out, text, "COMMENT");
  }
}

// The texts go out first in one write, then each file in its own. A file that cannot be copied
// ends the loop, but what was written before it stays in the header.
void CRinexWrite::WriteComment(IRinexComment* comment, CBlocksFile* file) {
  Line texts;
  appendCommentTexts(comment, texts);
  if (!texts.empty()) file->WriteHeader(texts);

  std::int32_t files = 0;
  if (comment->get_FileCount(&files) != S_OK) return;
  for (std::int32_t index = 0; index < files; ++index) {
    CString path;
    if (comment->get_File(index, path) != S_OK) continue;
    Line content;
    bool stop = false;
    copyCommentFile(path, content, stop);
    if (stop) return;
    file->WriteHeader(content);
  }
}

// stop is only ever set here, not cleared, so the caller must pass it in as false. out is filled
// only on success; a failure leaves its message in warning_.
void CRinexWrite::copyCommentFile(const CString& path, Line& out, bool& stop) {
  CFileReadBuffer file;
  if (!file.Open(path, 0)) {
    // A file that holds nothing cannot be mapped, yet it was read whole: it adds no line.
    std::error_code failure;
    const std::string native = platform::fs::pathOfText(path).native();
    // The error_code overloads do not throw, so a missing path simply falls through to the warning
    // below.
    if (std::filesystem::is_regular_file(native, failure) && std::filesystem::file_size(native, failure) == 0 &&
        !failure)
      return;
    warning_ = rinex::libraryMessage(rinex::kMessageCommentFileOpenFailed, path);
    stop = true;
    return;
  }
  const unsigned long size = file.GetSize();
  if (size > kLargestCommentFile) {
    warning_ = rinex::libraryMessage(rinex::kMessageCommentFileTooBig, path);
    stop = true;
    return;
  }
  unsigned char* content = nullptr;
  if (!file.GetBuffer(0, size, content)) {
    warning_ = rinex::libraryMessage(rinex::kMessageCommentFileReadError, path);
    stop = true;
    return;
  }
  // The lines are not cut or labelled here, so a comment file must bring its own columns and
  // COMMENT labels.
  out = withCrLfLines(std::string_view(reinterpret_cast<const char*>(content), size));
}
