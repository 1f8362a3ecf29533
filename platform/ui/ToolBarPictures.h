#pragma once
// Tool bars with pictures: every button shows a picture and carries its command's text as
// tool tip, without accelerator ("\tCtrl+T"), mnemonic ("(&N)", "&") or ellipsis, unless
// the program gave the command a tip of its own. The
// standard commands (new, open, save, print, cut, copy, paste, about, ...) take their
// picture from the icon theme the suite installs (by file, without a theme lookup), falling
// back to the style's built-in one;
// a button without any picture gets a built-in one, never none.

#include <QIcon>
#include <QString>
#include <QStyle>

class QToolBar;

namespace platform::ui {

// "(&N)新文件\tStrg+N" → "新文件"; "传输文件...\tCtrl+T" → "传输文件"; "&Open..." → "Open".
QString ToolTipOfCommandText(const QString& text);

// The picture of command id: the icon theme's for a standard command, else fallback (a
// style picture, built in).
QIcon CommandPicture(int id, QStyle::StandardPixmap fallback);

// The icon theme's picture named name, else fallback. A theme picture that looks disabled
// (light grey, as the style draws a disabled button) is drawn with stronger lines.
QIcon ThemePicture(const char* name, QStyle::StandardPixmap fallback);

// The picture barely differs from its disabled look.
bool LooksDisabled(const QIcon& picture);
// The picture with its greys spread down to dark lines, its colours and shapes kept.
QIcon WithStrongerLines(const QIcon& picture);

// Icons only, a tool tip from each action's text, and a picture for every button.
void ShowPictures(QToolBar* bar);

}  // namespace platform::ui
