#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include <cerrno>
#include <cstring>

CRinexWrite::CBlocksFile::CBlocksFile(const CString& targetName, const CString& bodyName, int newBody)
    : targetName_(targetName), bodyName_(bodyName), target_(targetName) {
  if (target_.refusal().empty())
    openPart(kHeaderPart, target_.name(), 1);
  else
    fail(target_.refusal());
  openPart(kBodyPart, bodyName_, newBody != 0 ? 1 : 0);
}

CRinexWrite::CBlocksFile::~CBlocksFile() { Close(); }

void CRinexWrite::CBlocksFile::openPart(Part part, const CString& name, int createNew) {
  const unsigned long bufferSize = part == kHeaderPart ? kHeaderBufferSize : kBodyBufferSize;
  index_[part] = parts_.Add(name, bufferSize, createNew);
  if (index_[part] < 0) fail("cannot open " + nameOf(part) + ": " + std::strerror(errno));
}

void CRinexWrite::CBlocksFile::WriteHeader(std::string_view bytes) { write(kHeaderPart, bytes); }

void CRinexWrite::CBlocksFile::WriteBody(std::string_view bytes) { write(kBodyPart, bytes); }

void CRinexWrite::CBlocksFile::write(Part part, std::string_view bytes) {
  if (bytes.empty()) return;
  CFileWriteBuffer* file = closed_ ? nullptr : parts_.GetFile(index_[part]);
  if (!file) {
    fail("cannot write " + nameOf(part) + ": not open");
    return;
  }
  // The buffer only copies from the pointer; it takes it non-const for its own reasons.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  if (!file->WriteToBuffer(data, static_cast<unsigned long>(bytes.size()))) {
    const int error = file->GetLastWriteError();
    fail("cannot write " + nameOf(part) + ": " + (error != 0 ? std::strerror(error) : "not enough memory"));
  }
}

void CRinexWrite::CBlocksFile::flush(Part part) {
  CFileWriteBuffer* file = parts_.GetFile(index_[part]);
  if (file && !file->FlushBuffer())
    fail("cannot write " + nameOf(part) + ": " + std::strerror(file->GetLastWriteError()));
}

bool CRinexWrite::CBlocksFile::Close() {
  if (closed_) return produced_;
  closed_ = true;
  // Flushing each part on its own first lets a failure name the file it hit.
  flush(kBodyPart);
  flush(kHeaderPart);
  if (!parts_.Close()) fail("cannot copy " + bodyName_ + " into " + targetName_);
  if (!Failed()) {
    const platform::fs::Result replaced = target_.commit();
    if (!replaced) fail(replaced.error);
  }
  target_.discard();
  produced_ = !Failed();
  return produced_;
}

void CRinexWrite::CBlocksFile::fail(std::string detail) {
  if (error_ == 0) failureDetail_ = std::move(detail);
  error_ = 1;
}
