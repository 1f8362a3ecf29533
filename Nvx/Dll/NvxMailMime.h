/*
 * Declares the parts a mail can carry and the message that holds them. A concrete part keeps its
 * own settings, copied at construction from defaults shared by the whole process, and produces
 * header and body on demand. The container reaches parts through the abstract base and asks only
 * for those two texts, so a new kind of part needs no change in it.
 */
#pragma once
// MIME parts and the multipart message: a text part (encoded as its transfer encoding
// declares: quoted-printable, Base64 or as it is), an attachment part that sends a file in
// Base64, and the container message that writes its parts as "multipart/mixed". Names that
// are not ASCII are written as RFC 2047 words. The container owns its parts; a copy of a
// container shares them (the last owner deletes them).

#include "Nvx/Dll/NvxMailMessage.h"

#include <memory>
#include <vector>

// What the container needs of a part: Header returns complete lines ending in CR LF, and Body
// returns the text already encoded to match them.
class NVX_API CNvxMailMessageMimePart {
 public:
  CNvxMailMessageMimePart() = default;
  CNvxMailMessageMimePart(const CNvxMailMessageMimePart&) = default;
  // There is no state to copy at this level; the derived assignments call it and then copy their
  // own members.
  CNvxMailMessageMimePart& operator=(const CNvxMailMessageMimePart&) { return *this; }
  // Virtual because the container deletes parts through a pointer to this base.
  virtual ~CNvxMailMessageMimePart();
  virtual CString Body() = 0;
  virtual CString Header() = 0;
  virtual const CString& ContentType() = 0;
};

// Works out header and body at each call, so setters count until the message is written.
class NVX_API CNvxMailMessageMimePartText : public CNvxMailMessageMimePart {
 public:
  CNvxMailMessageMimePartText() : CNvxMailMessageMimePartText(CString()) {}
  explicit CNvxMailMessageMimePartText(const CString& text);
  CNvxMailMessageMimePartText(const CNvxMailMessageMimePartText&) = default;
  CNvxMailMessageMimePartText& operator=(const CNvxMailMessageMimePartText&) = default;
  ~CNvxMailMessageMimePartText() override;

  CString Body() override;
  CString Header() override;
  const CString& ContentType() override { return contentType_; }
  virtual const CString& Text() { return text_; }
  virtual void Text(const CString& text) { text_ = text; }
  virtual const CString& Charset() { return charset_; }
  // Changes the declared name only; Body does not convert the text, whose bytes must already be in
  // this charset.
  virtual void Charset(const CString& charset) { charset_ = charset; }
  virtual void ContentType(const CString& type) { contentType_ = type; }
  virtual const CString& ContentTransferEncoding() { return encoding_; }
  // Decides both the declared encoding and how Body encodes, so the two stay in step.
  virtual void ContentTransferEncoding(const CString& encoding) { encoding_ = encoding; }

  static CString CharsetDefault() { return StaticCharset(); }
  // Reaches only parts built afterwards; it is one string for the process, with no lock around it.
  static void CharsetDefault(CString charset) { StaticCharset() = charset; }
  static CString ContentTypeDefault() { return StaticContentType(); }
  static void ContentTypeDefault(CString type) { StaticContentType() = type; }
  static CString ContentTransferEncodingDefault() { return StaticContentTransferEncoding(); }
  static void ContentTransferEncodingDefault(CString encoding) { StaticContentTransferEncoding() = encoding; }

 protected:
  static CString& StaticCharset();
  static CString& StaticContentType();
  static CString& StaticContentTransferEncoding();

 private:
  CString text_;
  CString charset_;
  CString contentType_;
  CString encoding_;
};

// An attachment known by its path alone: the file is read when Body runs, so it must still be
// there when the message is written.
class NVX_API CNvxMailMessageMimePartBinary : public CNvxMailMessageMimePart {
 public:
  CNvxMailMessageMimePartBinary() : CNvxMailMessageMimePartBinary(CString()) {}
  explicit CNvxMailMessageMimePartBinary(const CString& path);
  CNvxMailMessageMimePartBinary(const CNvxMailMessageMimePartBinary&) = default;
  CNvxMailMessageMimePartBinary& operator=(const CNvxMailMessageMimePartBinary&) = default;
  ~CNvxMailMessageMimePartBinary() override;

  // The file's bytes in Base64 lines of 76 characters; "" when it cannot be read.
  CString Body() override;
  CString Header() override;
  const CString& ContentType() override { return contentType_; }
  virtual void Filename(const CString& path) { path_ = path; }
  virtual CString Filename() { return path_; }
  virtual void ContentType(const CString& type) { contentType_ = type; }
  virtual const CString& ContentDisposition() { return disposition_; }
  virtual void ContentDisposition(const CString& disposition) { disposition_ = disposition; }
  virtual const CString& ContentTransferEncoding() { return encoding_; }
  virtual void ContentTransferEncoding(const CString& encoding) { encoding_ = encoding; }

  static CString ContentTypeDefault() { return StaticContentType(); }
  static void ContentTypeDefault(CString type) { StaticContentType() = type; }
  static CString ContentDispositionDefault() { return StaticContentDisposition(); }
  static void ContentDispositionDefault(CString disposition) { StaticContentDisposition() = disposition; }
  static CString ContentTransferEncodingDefault() { return StaticContentTransferEncoding(); }
  static void ContentTransferEncodingDefault(CString encoding) { StaticContentTransferEncoding() = encoding; }

 protected:
  static CString& StaticContentType();
  static CString& StaticContentDisposition();
  static CString& StaticContentTransferEncoding();

 private:
  CString path_;
  CString contentType_;
  CString disposition_;
  CString encoding_;
};

// A message whose content comes from its parts. The using declaration keeps the inherited Body
// setter visible, which the override of Body() would hide; the text set through it is sent only
// while there are no parts.
class NVX_API CNvxMailMessageMimeContainer : public CNvxMailMessage {
 public:
  CNvxMailMessageMimeContainer();
  CNvxMailMessageMimeContainer(const CNvxMailMessageMimeContainer&) = default;
  CNvxMailMessageMimeContainer& operator=(const CNvxMailMessageMimeContainer&) = default;
  ~CNvxMailMessageMimeContainer() override;

  using CNvxMailMessage::Body;
  const CString Header() override;
  const CString Body() override;
  virtual CString Boundary() { return boundary_; }
  // Must be a text that no part contains, or readers would cut the part there.
  virtual void Boundary(CString boundary) { boundary_ = boundary; }
  // Takes ownership of part; 0 for a null part.
  virtual BOOL AddMimePart(CNvxMailMessageMimePart* part);
  // Written before the first boundary, and only with two or more parts; MIME readers skip it.
  virtual CString PreMime() { return preMime_; }
  virtual void PreMime(CString text) { preMime_ = text; }
  virtual CString PostMime() { return postMime_; }
  virtual void PostMime(CString text) { postMime_ = text; }

  static CString BoundaryDefault() { return StaticBoundary(); }
  static void BoundaryDefault(CString boundary) { StaticBoundary() = boundary; }
  size_t PartCount() const { return parts_.size(); }

 protected:
  static CString& StaticBoundary();

 private:
  // Shared by copies of the container: changing a part shows in all of them, adding one does not.
  std::vector<std::shared_ptr<CNvxMailMessageMimePart>> parts_;
  CString boundary_;
  CString preMime_;
  CString postMime_;
};
