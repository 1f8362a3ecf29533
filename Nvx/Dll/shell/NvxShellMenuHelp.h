#pragma once
// The status-bar help of the library's verb menus, shared by the folder tree and the
// folder content view: while one of their context menus is open, the help text of the
// highlighted verb stands in the frame's status bar, and goes again when the menu closes.

#include "Nvx/Dll/NvxResource.h"

#include <string>
#include <vector>

class QMainWindow;
class QWidget;

// The frame whose status bar shows menu help: the application's main frame, else the
// widget's own top-level window when that is a main window; null when there is neither.
NVX_API QMainWindow* NvxMenuHelpFrame(QWidget* widget);
// Answers WM_MENUSELECT (its wParam) of a menu whose commands first..last are verbs (the
// command id - first indexes verbs): a highlighted verb shows its help text, the menu's
// closing clears the text. FALSE without a frame, and for the entries left to the window
// (submenus, commands outside first..last).
NVX_API BOOL NvxShowVerbMenuHelp(QMainWindow* frame, const std::vector<std::string>& verbs, UINT first, UINT last,
                                 WPARAM wParam);
