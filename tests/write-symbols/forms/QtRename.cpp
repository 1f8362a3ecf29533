// A file renamed through Qt's QFile.
#include <QFile>

bool renameThroughQt(const QString& from, const QString& to) { return QFile::rename(from, to); }
