// A Qt file opened with QIODeviceBase::WriteOnly.
#include <QFile>

bool openForWriting(const QString& path) {
  QFile file(path);
  return file.open(QIODeviceBase::WriteOnly);
}
