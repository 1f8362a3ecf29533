/*
 * Writes MIME parts and joins them into one message. A part gives its own header lines and its
 * encoded body; the container falls back to the plain message without parts, lets a single part
 * fill the message, and separates several by a boundary. Header and Body each choose the layout
 * from the number of parts, so parts and boundary must not change between the two calls.
 */
#include "Nvx/Dll/NvxMailMime.h"

#include "Nvx/Dll/NvxBase64.h"
#include "Nvx/Dll/NvxMailEncoding.h"
#include "Nvx/Dll/NvxPaths.h"

#include <strings.h>

namespace {

// MIME encoding names ignore case: "Base64" and "base64" mean the same.
bool sameWord(const CString& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

// A parameter value: quoted ASCII ('"' and '\\' escaped), or a quoted RFC 2047 word as mail
// programs write it.
CString parameter(const CString& value) {
  CString quoted;
  for (const char c : NvxMailHeaderWord(value)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return "\"" + quoted + "\"";
}

}  // namespace

CNvxMailMessageMimePart::~CNvxMailMessageMimePart() = default;

// The default for parts built later; each part copies it at construction and keeps its own value.
CString& CNvxMailMessageMimePartText::StaticCharset() {
  static CString value = kNvxMailCharset;
  return value;
}

CString& CNvxMailMessageMimePartText::StaticContentType() {
  static CString value = "text/plain";
  return value;
}

CString& CNvxMailMessageMimePartText::StaticContentTransferEncoding() {
  static CString value = "quoted-printable";
  return value;
}

CNvxMailMessageMimePartText::CNvxMailMessageMimePartText(const CString& text)
    : text_(text), charset_(StaticCharset()), contentType_(StaticContentType()),
      encoding_(StaticContentTransferEncoding()) {}

CNvxMailMessageMimePartText::~CNvxMailMessageMimePartText() = default;

CString CNvxMailMessageMimePartText::Header() {
  return "Content-type: " + ContentType() + "; charset=\"" + Charset() + "\"\r\n" +
         "Content-transfer-encoding: " + ContentTransferEncoding() + "\r\n";
}

CString CNvxMailMessageMimePartText::Body() {
  const CString& encoding = ContentTransferEncoding();
  if (sameWord(encoding, "quoted-printable")) return NvxMailQuotedPrintable(Text());
  if (sameWord(encoding, "base64")) {
    // The encoder takes a pointer to writable bytes, so it gets a copy instead of the part's own
    // text.
    CString copy = Text();
    return NvxEncodeBase64(reinterpret_cast<unsigned char*>(copy.data()), static_cast<unsigned long>(copy.size()), 76);
  }
  // Other encoding names, such as "8bit", send the text as it stands, so it must already fit the
  // declared encoding.
  return Text();
}

CString& CNvxMailMessageMimePartBinary::StaticContentType() {
  static CString value = "application/octet-stream";
  return value;
}

CString& CNvxMailMessageMimePartBinary::StaticContentDisposition() {
  static CString value = "attachment";
  return value;
}

CString& CNvxMailMessageMimePartBinary::StaticContentTransferEncoding() {
  static CString value = "Base64";
  return value;
}

CNvxMailMessageMimePartBinary::CNvxMailMessageMimePartBinary(const CString& path)
    : path_(path), contentType_(StaticContentType()), disposition_(StaticContentDisposition()),
      encoding_(StaticContentTransferEncoding()) {}

CNvxMailMessageMimePartBinary::~CNvxMailMessageMimePartBinary() = default;

CString CNvxMailMessageMimePartBinary::Header() {
  CString drive;
  CString folder;
  CString title;
  CString extension;
  NvxSplitPath(path_, drive, folder, title, extension);
  // Drive and folder are left out, so the receiver sees just the file name.
  const CString name = parameter(title + extension);
  return "Content-type: " + ContentType() + "; name=" + name + "\r\n" + "Content-Disposition: " +
         ContentDisposition() + "; filename=" + name + "\r\n" + "Content-transfer-encoding: " +
         ContentTransferEncoding() + "\r\n";
}

CString CNvxMailMessageMimePartBinary::Body() {
  CString path = path_;
  return NvxEncodeBase64(path);
}

CString& CNvxMailMessageMimeContainer::StaticBoundary() {
  static CString value = "_NextPart_CNvxMail_1dE8e48F60beBCECoestrsf";
  return value;
}

CNvxMailMessageMimeContainer::CNvxMailMessageMimeContainer() : boundary_(StaticBoundary()) {}

CNvxMailMessageMimeContainer::~CNvxMailMessageMimeContainer() = default;

BOOL CNvxMailMessageMimeContainer::AddMimePart(CNvxMailMessageMimePart* part) {
  if (!part) return FALSE;
  // From here the shared pointer deletes the part, so it must come from new and be added once; a
  // second add would create a second owner and delete it twice.
  parts_.emplace_back(part);
  return TRUE;
}

const CString CNvxMailMessageMimeContainer::Header() {
  CString header = CNvxMailMessage::Header();
  if (parts_.empty()) return header;
  header += "MIME-Version: 1.0\r\n";
  if (parts_.size() == 1) return header + parts_.front()->Header();
  // The boundary stands without quotes, so it must consist of characters MIME allows in a bare
  // token.
  return header + "Content-Type: multipart/mixed;\r\n\tboundary=" + Boundary() + "\r\n";
}

const CString CNvxMailMessageMimeContainer::Body() {
  if (parts_.empty()) return CNvxMailMessage::Body();
  if (parts_.size() == 1) return parts_.front()->Body();
  const CString boundary = Boundary();
  CString body = PreMime();
  // The part header ends with CR LF, so one more makes the empty line before the part's body; the
  // CR LF before "--" belongs to the boundary, which must not occur in a part.
  for (const auto& part : parts_) body += "\r\n--" + boundary + "\r\n" + part->Header() + "\r\n" + part->Body();
  return body + "\r\n--" + boundary + "--\r\n" + PostMime();
}
