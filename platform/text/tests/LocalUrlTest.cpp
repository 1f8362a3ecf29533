// A file URL as the bytes of the path it names: names in GBK bytes and bytes that are no
// text keep them, where Qt's own reading of the URL as UTF-8 loses them.

#include "platform/text/qt/LocalUrl.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

QUrl urlOf(const std::string& path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"));
}

TEST(LocalUrl, AFileUrlGivesThePathsOwnBytes) {
  for (const std::string path : {"/home/u/测量.frt", "/home/u/\xB2\xE2\xC1\xBF.frt", "/home/u/\xFF\x80.frt",
                                 "/home/u/a\\b.frt", "/home/u/x y%.frt"}) {
    EXPECT_EQ(localFileBytes(urlOf(path)), std::optional<std::string>(path)) << path;
  }
  EXPECT_EQ(localFileBytes(QUrl(QStringLiteral("http://example.invalid/a.frt"))), std::nullopt);
}

}  // namespace
}  // namespace platform::text
