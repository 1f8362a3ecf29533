// A picture written to a file by name through Qt's image writer.
#include <QImage>

bool savePicture(const QImage& image, const QString& path) { return image.save(path); }
