#pragma once
// What tells the three launchers apart: title, dialog size, single-instance rule, kind of
// button pictures, and the buttons with the programs they start. Everything else is the
// same program.

#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include "platform/ui/ProgramLook.h"
#include <string>
#include <vector>

namespace platform::strings {
class StringTable;
}

namespace launchers {

enum class SingleInstanceRule {
  WindowTitle,  // a running copy is found by its window title and brought to the front
  NamedLock,    // a running copy holds a lock named after the program; the second says so
};

enum class PictureKind { Bitmaps, Icons };

struct LauncherButton {
  int id;                // 1000, 1001, ...
  QString caption;
  QRect dialogUnits;     // left, top, width, height
  unsigned picture;      // bitmap or icon id
  std::string program;   // file name beside the launcher
};

struct LauncherBuild {
  std::string name;                // the program's own name; also its string module
  const platform::strings::StringTable& (*strings)();  // registers and gives the table
  QString templateCaption;         // the dialog's caption before the title string is set
  bool titleFromStrings;           // the window text becomes string 102
  QSize dialogUnits;               // client size of the dialog
  SingleInstanceRule rule;
  PictureKind pictures;
  std::vector<LauncherButton> buttons;
  platform::ui::ResourceLanguage language;  // of its string table: Qt's dialogs follow it
};

// String ids each launcher's table holds.
inline constexpr unsigned kAboutMenuString = 101;   // system menu item; none when empty
inline constexpr unsigned kTitleString = 102;
inline constexpr unsigned kAboutTextString = 103;   // the About box's line

// Resource ids of the pictures.
inline constexpr unsigned kProgramIcon = 128;
inline constexpr unsigned kBackgroundBitmap = 140;
inline constexpr QRgb kBitmapTransparent = 0xFFBFBFBF;  // (191, 191, 191)
inline constexpr int kIconSize = 42;

const LauncherBuild& terrakBuild();
const LauncherBuild& sendalBuild();
const LauncherBuild& pelnoBuild();

// Registers the build's string table (once) and makes it the current module.
void useStrings(const LauncherBuild& build);
// The text of id in the build's table (UTF-8 as QString); empty when missing.
QString buildString(const LauncherBuild& build, unsigned id);

}  // namespace launchers
