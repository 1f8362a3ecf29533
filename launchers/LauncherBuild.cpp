/*
 * Holds the data of the three launchers and the access to their strings. The dialog and the
 * application read these descriptions to decide size, title, start rule, pictures and programs, so
 * a new button is one more row here plus a picture for its id.
 */
#include "launchers/LauncherBuild.h"

#include "PelnoStrings.h"
#include "SendalStrings.h"
#include "TerrakStrings.h"
#include "platform/strings/StringTable.h"

namespace launchers {

const LauncherBuild& terrakBuild() {
  // Built on the first call and kept until the program ends. The application and the dialog store
  // references to it, so it must not become a temporary.
  static const LauncherBuild build{
      "Terrak",
      TerrakStrings,
      QStringLiteral("Terrak"),
      true,
      {290, 207},
      SingleInstanceRule::WindowTitle,
      PictureKind::Bitmaps,
      {
          {1000, QStringLiteral("全站仪"), {14, 61, 85, 85}, 136, "Pelno"},
          {1001, QStringLiteral("GPS"), {103, 61, 85, 85}, 135, "Ravlo"},
          {1002, QStringLiteral("水准仪"), {192, 61, 85, 85}, 134, "Sendal"},
      },
      platform::ui::ResourceLanguage::Chinese};
  return build;
}

const LauncherBuild& sendalBuild() {
  // The picture numbers are icon ids here, resolved by sendalIcon.
  static const LauncherBuild build{
      "Sendal",
      SendalStrings,
      QStringLiteral("Sendal"),
      true,
      {260, 179},
      SingleInstanceRule::WindowTitle,
      PictureKind::Icons,
      {
          {1000, QStringLiteral("数据下载"), {27, 59, 80, 60}, 130, "Vexa"},
          {1001, QStringLiteral("格式转换"), {149, 59, 80, 60}, 131, "Quenta"},
      },
      platform::ui::ResourceLanguage::Chinese};
  return build;
}

const LauncherBuild& pelnoBuild() {
  // With titleFromStrings false the window keeps the template caption.
  static const LauncherBuild build{
      "Pelno",
      PelnoStrings,
      QStringLiteral("SolvarTerrak PC Tools"),
      false,
      {246, 197},
      SingleInstanceRule::NamedLock,
      PictureKind::Icons,
      {
          {1000, QStringLiteral("Kdr"), {37, 13, 62, 40}, 134, "Kdr"},
          {1001, QStringLiteral("Mirel"), {147, 13, 62, 40}, 131, "Mirel"},
          {1002, QStringLiteral("Vexa"), {37, 74, 62, 40}, 132, "Vexa"},
          {1003, QStringLiteral("Dralo"), {147, 74, 62, 40}, 133, "Dralo"},
          {1004, QStringLiteral("Fenlo"), {37, 131, 62, 40}, 130, "Fenlo"},
          {1005, QStringLiteral("Halvo"), {148, 131, 62, 40}, 129, "Halvo"},
      },
      platform::ui::ResourceLanguage::English};
  return build;
}

void useStrings(const LauncherBuild& build) {
  // Called for the registration; the returned table is not needed.
  build.strings();
  platform::strings::setCurrentModule(build.name);
}

QString buildString(const LauncherBuild& build, unsigned id) {
  // Makes this build's table the current module as a side effect, so reading another build's
  // string switches the module.
  useStrings(build);
  return QString::fromStdString(platform::strings::loadString(build.name, id));
}

}  // namespace launchers
