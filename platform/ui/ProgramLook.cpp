/*
 * Gives the application its icon, language, dialog frames and Qt translations in one start-up
 * call. A program's icon is looked up by name in the resources, with a painted badge as fallback.
 * For Chinese, a translator owned by the application object is installed too.
 */
#include "platform/ui/ProgramLook.h"

#include "platform/ui/FixedFrame.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

namespace platform::ui {

namespace {

constexpr int kBadgeSizes[] = {16, 32, 48};

QIcon initialBadge(const QString& program) {
  QIcon icon;
  // The name's hash picks a hue from 0 to 359; saturation and value stay fixed behind the white
  // initial.
  const QColor fill = QColor::fromHsv(static_cast<int>(qHash(program) % 360), 160, 170);
  for (int size : kBadgeSizes) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont font = painter.font();
    font.setBold(true);
    // Whole-number division gives letters of 10, 21 and 32 pixels for the three sizes.
    font.setPixelSize(size * 2 / 3);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, program.left(1));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

QIcon ProgramIcon(const QString& program) {
  const QString path = QStringLiteral(":/icons/%1.svg").arg(program);
  if (QFile::exists(path)) {
    QIcon icon(path);
    // An icon from an existing file can still be empty, as without Qt's SVG plugin, so a trial
    // picture decides.
    if (!icon.pixmap(32, 32).isNull()) return icon;
  }
  return initialBadge(program);
}

bool LoadQtChineseTranslations() {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The translator lives as long as the application that it translates for.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

void SetProgramLook(const QIcon& icon, ResourceLanguage language) {
  SetProgramLanguage(language);
  QApplication::setWindowIcon(icon);
  KeepDialogFramesFixed();
  // A failed load is ignored: the program still starts, with Qt's built-in texts.
  if (language == ResourceLanguage::Chinese) LoadQtChineseTranslations();
}

}  // namespace platform::ui
