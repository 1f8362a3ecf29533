/*
 * Decodes a file URL's path to raw bytes, giving none for other URLs.
 */
#include "platform/text/qt/LocalUrl.h"

#include <QByteArray>

namespace platform::text {

std::optional<std::string> localFileBytes(const QUrl& url) {
  if (!url.isLocalFile()) return std::nullopt;
  // The fully encoded path is ASCII, so toLatin1 loses nothing.
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (bytes.isEmpty()) return std::nullopt;
  return bytes.toStdString();
}

}  // namespace platform::text
