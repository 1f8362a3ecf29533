#include "platform/ui/ToolBarPictures.h"

#include "platform/ui/CommandTarget.h"
#include "platform/ui/PictureOnFirstUse.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QColor>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

// The full-colour pictures of the icon theme scripts/bootstrap installs, found by file
// name: a theme lookup reads every folder of the theme and slows the first window down.
constexpr const char* kThemePictures = "icons/Adwaita/48x48/legacy/%1.png";
constexpr const char* kTipFollowsText = "terrakTipFollowsText";
constexpr const char* kDerivedTip = "terrakDerivedTip";
// A picture whose lines are no darker than this grey (0 to 255) and whose colours are paler
// than this mean saturation (0 to 1) looks disabled; looked at at the tool bars' size.
constexpr int kLightestLine = 105;
constexpr double kGreyPicture = 0.05;
constexpr int kComparedSize = 24;
// The grey a light picture's darkest lines are drawn in once made stronger.
constexpr int kDarkestLine = 40;

// The tip Qt shows for an action without one of its own: the text without "..." and '&'.
QString qtTipOf(QString text) {
  text.remove(QStringLiteral("..."));
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text.at(i) == QLatin1Char('&')) text.remove(i, 1);
  return text.trimmed();
}

bool followsText(const QAction* action) {
  const QString tip = action->toolTip();
  return tip.isEmpty() || tip == qtTipOf(action->text()) || tip == action->property(kDerivedTip).toString();
}

void deriveTip(QAction* action) {
  const QString tip = ToolTipOfCommandText(action->text());
  if (tip.isEmpty()) return;
  action->setProperty(kDerivedTip, tip);
  if (action->toolTip() != tip) action->setToolTip(tip);
}

const char* themeNameOf(int id) {
  switch (id) {
    case ID_FILE_NEW: return "document-new";
    case ID_FILE_OPEN: return "document-open";
    case ID_FILE_CLOSE: return "window-close";
    case ID_FILE_SAVE: return "document-save";
    case ID_FILE_SAVE_AS: return "document-save-as";
    case ID_FILE_PRINT: return "document-print";
    case ID_FILE_PRINT_PREVIEW: return "document-print-preview";
    case ID_EDIT_CUT: return "edit-cut";
    case ID_EDIT_COPY: return "edit-copy";
    case ID_EDIT_PASTE: return "edit-paste";
    case ID_EDIT_UNDO: return "edit-undo";
    case ID_APP_ABOUT: return "help-about";
    case ID_APP_EXIT: return "application-exit";
    default: return nullptr;
  }
}

}  // namespace

QString ToolTipOfCommandText(const QString& text) {
  QString tip = text.section(QLatin1Char('\t'), 0, 0);
  static const QRegularExpression mnemonicInParentheses(QStringLiteral("\\(&.\\)"));
  tip.remove(mnemonicInParentheses);
  QString plain;
  for (qsizetype i = 0; i < tip.size(); ++i) {
    if (tip[i] == QLatin1Char('&')) {
      if (i + 1 < tip.size()) plain += tip[++i];  // "&&" keeps one '&'
      continue;
    }
    plain += tip[i];
  }
  plain = plain.trimmed();
  while (plain.endsWith(QStringLiteral("...")) || plain.endsWith(QChar(0x2026))) {
    plain.chop(plain.endsWith(QChar(0x2026)) ? 1 : 3);
    plain = plain.trimmed();
  }
  return plain;
}

QIcon ThemePicture(const char* name, QStyle::StandardPixmap fallback) {
  // Made as the tool bar is drawn: the first window shows before its pictures are read.
  return PictureOnFirstUse([file = QString::fromLatin1(kThemePictures).arg(QLatin1String(name)), fallback] {
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, file);
    if (found.isEmpty()) return QApplication::style()->standardIcon(fallback);
    const QIcon picture(found);
    // The theme draws some commands light grey, as the style draws a disabled button: on an
    // enabled button they would read as commands that cannot be used.
    return LooksDisabled(picture) ? WithStrongerLines(picture) : picture;
  });
}

QIcon WithStrongerLines(const QIcon& picture) {
  QIcon stronger;
  for (const int size : {16, 24, 32, 48}) {
    QImage image = picture.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<int> greys;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QRgb p = image.pixel(x, y); qAlpha(p) >= 128) greys.push_back(qGray(p));
    std::sort(greys.begin(), greys.end());
    // The picture's greys spread from its lightest down to dark lines: its darkest twentieth
    // (the lines, as LooksDisabled reads them) becomes the dark line grey.
    const int lines = greys.empty() ? 0 : greys[greys.size() / 20];
    const int lightest = greys.empty() ? 0 : greys.back();
    if (lightest > lines) {
      const auto spread = [&](int channel) {
        return std::clamp(kDarkestLine + (channel - lines) * (lightest - kDarkestLine) / (lightest - lines), 0, 255);
      };
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const QRgb p = image.pixel(x, y);
          image.setPixel(x, y, qRgba(spread(qRed(p)), spread(qGreen(p)), spread(qBlue(p)), qAlpha(p)));
        }
    }
    stronger.addPixmap(QPixmap::fromImage(image));
  }
  return stronger;
}

bool LooksDisabled(const QIcon& picture) {
  // A disabled button's picture is drawn in light greys: no dark line and no colour. The
  // darkest twentieth of the visible pixels stands for the picture's lines.
  const QImage image = picture.pixmap(kComparedSize, kComparedSize).toImage().convertToFormat(QImage::Format_ARGB32);
  std::vector<int> greys;
  double saturation = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const QRgb p = image.pixel(x, y); qAlpha(p) >= 128) {
        greys.push_back(qGray(p));
        saturation += QColor(p).hsvSaturationF();
      }
  if (greys.empty()) return true;
  std::sort(greys.begin(), greys.end());
  return greys[greys.size() / 20] >= kLightestLine && saturation / static_cast<double>(greys.size()) < kGreyPicture;
}

QIcon CommandPicture(int id, QStyle::StandardPixmap fallback) {
  const char* themeName = themeNameOf(id);
  if (themeName != nullptr) return ThemePicture(themeName, fallback);
  // The style's first picture reads the icon theme's index: not before the bar is drawn.
  return PictureOnFirstUse([fallback] { return QApplication::style()->standardIcon(fallback); });
}

void ShowPictures(QToolBar* bar) {
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (QAction* action : bar->actions()) {
    if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
    const QVariant command = action->data();
    if (action->icon().isNull())
      action->setIcon(CommandPicture(command.isValid() ? command.toInt() : 0, QStyle::SP_FileDialogDetailedView));
    // A tip of the program's own (from its string table) stays; the tip Qt makes of the
    // text, or one made here, follows the text, also when a menu or an update function
    // gives the text later.
    if (followsText(action)) deriveTip(action);
    if (!action->property(kTipFollowsText).toBool()) {
      action->setProperty(kTipFollowsText, true);
      QObject::connect(action, &QAction::changed, action, [action] {
        if (followsText(action)) deriveTip(action);
      });
    }
  }
}

}  // namespace platform::ui
