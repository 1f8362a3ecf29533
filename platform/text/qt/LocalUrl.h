#pragma once
// A dropped or pasted file URL ("file:///home/u/%B2%E2.frt") as the path it names, the disk's
// bytes: the URL's percent-encoded path decoded byte by byte, so a name in GBK bytes keeps
// them (Qt's toLocalFile reads the bytes as UTF-8 and loses such a name).

#include <QUrl>

#include <optional>
#include <string>

namespace platform::text {

// None for a URL that names no local file.
std::optional<std::string> localFileBytes(const QUrl& url);

}  // namespace platform::text
