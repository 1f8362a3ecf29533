/*
 * Checks the look and the language of live Qt windows and reports mismatches through GoogleTest.
 * Windows and dialogs are shown, given a few rounds of the event loop to settle, and then examined
 * through their widgets, rendered icons or a saved picture. The language checks come down to
 * whether a text holds a Chinese character. ProgramLookScope does its work in its destructor,
 * which resets application-wide state, so that one case does not colour the next.
 */
#include "tools/testsupport/SuiteLook.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QColor>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QWidgetAction>

namespace testsupport {

namespace {


// One character from U+4E00 to U+9FFF is enough; digits, Latin letters or full-width punctuation
// alone count as not Chinese.
bool hasChinese(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

// A fixed pixel format lets two pictures be compared with == whatever format each icon was drawn
// in.
QImage pictureOf(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32); }

// Handling one event can post others, hence several rounds, with some 25 ms of waiting in all.
void settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QTest::qWait(5);
  }
}

}  // namespace

ProgramLookScope::ProgramLookScope() = default;

ProgramLookScope::~ProgramLookScope() {
  // Finds the translators that are direct children of the application; one with another parent
  // stays installed. Each is taken out of use before it is deleted.
  for (QTranslator* translator : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QApplication::setWindowIcon(QIcon());
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
}

std::string keepScreenshot(QWidget* window, const std::string& name) {
  if (!window->isVisible()) window->show();
  settle();
  const std::string path = artifactPath("suite-look/" + name + ".png");
  QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
  EXPECT_TRUE(window->grab().save(QString::fromStdString(path))) << path;
  return path;
}

void expectWindowIcon(const QWidget* window, const QIcon& icon) {
  ASSERT_FALSE(icon.isNull());
  for (int size : {16, 32}) {
    const QImage expected = pictureOf(icon, size);
    ASSERT_FALSE(expected.isNull()) << size;
    EXPECT_EQ(pictureOf(window->windowIcon(), size), expected)
        << window->metaObject()->className() << " shows another icon at " << size << " pixels";
  }
}

void expectProgramIconResource(const QString& program) {
  const QString path = QStringLiteral(":/icons/%1.svg").arg(program);
  ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
  // An icon built from a file name can be non-null and still draw nothing, so the rendered picture
  // is what counts.
  EXPECT_FALSE(QIcon(path).pixmap(32, 32).isNull()) << path.toStdString() << " draws no picture";
}

// Whether a picture reads as a disabled button's: light greys only, its darkest lines (the
// darkest twentieth of its visible pixels) light and hardly any colour.
bool readsAsDisabled(const QIcon& icon) {
  const QImage image = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
  std::vector<int> greys;
  double saturation = 0;
  // Pixels less than half opaque are left out, so the background and soft edges do not weigh on
  // the result.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const QRgb p = image.pixel(x, y); qAlpha(p) >= 128) {
        greys.push_back(qGray(p));
        saturation += QColor(p).hsvSaturationF();
      }
  // A picture with no visible pixel counts as disabled, which makes the tool bar check fail for
  // it.
  if (greys.empty()) return true;
  std::sort(greys.begin(), greys.end());
  // Looking a twentieth in skips a few stray dark pixels: with 200 visible ones, the value at
  // index 10, the eleventh darkest, has to be at least 105. Below 20 pixels the index is 0, the
  // darkest itself. The mean saturation has to stay under 0.05 as well, so a light but colourful
  // picture does not read as disabled.
  return greys[greys.size() / 20] >= 105 && saturation / static_cast<double>(greys.size()) < 0.05;
}

// Hidden bars add nothing to the count, so a window whose bars are all hidden gives 0 without a
// failure; the caller has to check the number.
int expectToolBarsShowPictures(QMainWindow* window) {
  settle();
  int checked = 0;
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    const std::string name = bar->objectName().toStdString();
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    for (QAction* action : bar->actions()) {
      if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
      auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
      if (button == nullptr) continue;
      ++checked;
      const std::string what = name + " / " + action->toolTip().toStdString();
      EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << what << ": a button without a picture";
      EXPECT_FALSE(readsAsDisabled(action->icon())) << what << ": the picture looks like a disabled button's";
      EXPECT_TRUE(button->isVisible()) << what << ": a button hidden at the first size";
      const QString tip = action->toolTip();
      EXPECT_FALSE(tip.isEmpty()) << what;
      static const QRegularExpression mnemonic(QStringLiteral("\\([A-Za-z]\\)"));
      EXPECT_FALSE(tip.contains('\t') || tip.contains('&') || tip.contains(mnemonic) || tip.contains(QStringLiteral("Ctrl+")) ||
                   tip.contains(QStringLiteral("Strg+")) || tip.endsWith(QStringLiteral("...")))
          << what << ": the tip carries the menu's accelerator, mnemonic or ellipsis";
    }
    // Qt gives its overflow button this object name. The button can exist while everything fits,
    // so its visibility decides.
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible()) << name << ": buttons hide behind the overflow mark";
  }
  return checked;
}

void expectIdleMessageComesBack(QMainWindow* window, const QString& idle) {
  EXPECT_EQ(window->statusBar()->currentMessage(), idle);
  QStatusTipEvent tip(QStringLiteral("a tip"));
  QApplication::sendEvent(window, &tip);
  // An empty tip is what Qt sends when the pointer leaves an action. It clears the message in the
  // status bar, and the window then has to bring its idle text back.
  QStatusTipEvent gone{QString()};
  QApplication::sendEvent(window, &gone);
  EXPECT_EQ(window->statusBar()->currentMessage(), idle) << "once a tip has gone";
}

void expectUsableSize(const QWidget* window, QSize minimum) {
  const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  // A minimum of 800 by 600 on a screen with 1280 by 560 free becomes 800 by 560, so a small
  // screen does not fail the check.
  const QSize wanted = screen != nullptr ? minimum.boundedTo(screen->availableGeometry().size()) : minimum;
  const QSize size = window->frameGeometry().size();
  EXPECT_GE(size.width(), wanted.width()) << window->metaObject()->className();
  EXPECT_GE(size.height(), wanted.height()) << window->metaObject()->className();
}

void expectFileDialogLanguage(QWidget* parent, bool chinese) {
  TempDir folder;
  platform::ui::FileDialog dialog(parent, platform::ui::FileDialog::Mode::Open);
  dialog.setFolder(folder.path());
  dialog.show();
  settle();
  const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
  // Without this, a dialog with no buttons would pass, as the loop below would check nothing.
  ASSERT_FALSE(buttons.isEmpty());
  for (const QPushButton* button : buttons) {
    const std::string text = button->text().toStdString();
    if (chinese)
      EXPECT_TRUE(hasChinese(button->text())) << "a standard button in English: " << text;
    else
      EXPECT_FALSE(hasChinese(button->text())) << "a standard button not in English: " << text;
  }
  dialog.close();
}

void expectFrameworkPromptsLanguage(bool chinese) {
  // The save question of a closing document and the number check of a dialog field.
  for (const std::string& prompt : {platform::ui::texts::saveChanges("a.frt"), platform::ui::texts::parseReal()})
    expectShownInLanguage(prompt, chinese);
}

void expectShownInLanguage(const std::string& shown, bool chinese) {
  if (chinese)
    EXPECT_TRUE(hasChinese(QString::fromStdString(shown))) << "a prompt in English: " << shown;
  else
    EXPECT_FALSE(hasChinese(QString::fromStdString(shown))) << "a prompt not in English: " << shown;
}

}  // namespace testsupport
