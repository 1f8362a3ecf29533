// A file replaced through Qt's QSaveFile.
#include <QSaveFile>

bool saveThroughQt(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  return file.commit();
}
