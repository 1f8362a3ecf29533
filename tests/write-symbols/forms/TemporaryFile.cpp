// A file made and written through Qt's QTemporaryFile, kept by name.
#include <QTemporaryFile>

bool keepTemporary(const QString& pattern, const QByteArray& bytes) {
  QTemporaryFile file(pattern);
  file.setAutoRemove(false);
  if (!file.open()) return false;
  return file.write(bytes) == bytes.size();
}
