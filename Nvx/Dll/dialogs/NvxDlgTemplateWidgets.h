#pragma once
// The one builder of widgets from a dialog template, for dialogs, pages and form views:
// dialog units become pixels by the template font's base units (x by a quarter of the
// average character width, y by an eighth of the character height), window classes and
// styles become Qt widgets (button kinds, edit, static, list box, scroll bar, combo box and
// the common controls), and each control's id is registered in the ControlMap. The
// template is read within its length (CNvxDlgTemplate::ReadTemplate).

#include "Nvx/Dll/dialogs/NvxDlgTemplate.h"
#include "platform/ui/ControlMap.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

// What the builder found besides the controls.
struct NVX_DLG_FORM {
  QString caption;
  QFont font;
  QSize baseUnits;  // average character width and height of the font in pixels
  QSize size;       // the dialog's client size in pixels
  DWORD style = 0;
  DWORD helpId = 0;
};

// The dialog base units of a font.
NVX_API QSize NvxDialogBaseUnits(const QFont& font);
// A rectangle in dialog units to pixels, rounded as MulDiv rounds.
NVX_API QRect NvxMapDialogRect(const QRect& dialogUnits, const QSize& baseUnits);

// Makes the template's controls as children of area, placed in pixels, and registers each
// id (but 0xFFFF and -1, the ids of labels nobody asks for) in controls. FALSE, with no
// widget made, when the template runs past its length.
NVX_API BOOL NvxCreateDlgTemplateControls(const DLGTEMPLATE* dialogTemplate, DWORD length, QWidget* area,
                                          platform::ui::ControlMap& controls, NVX_DLG_FORM* form = nullptr);
