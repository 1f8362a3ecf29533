#pragma once
// The kinds of window a view's parent queries tell apart, by the widget's class: dialogs
// (QDialog: dialogs, pages and sheets), frames (a main window or an MDI child frame), MDI
// child frames, framework views, form views and nested views.

#include "Nvx/Dll/NvxResource.h"

class QWidget;
class CFormView;
class CNvxNestedView;

namespace platform::ui {
class View;
}

NVX_API bool NvxIsDialogWindow(const QWidget* widget);
NVX_API bool NvxIsFrameWindow(const QWidget* widget);
NVX_API bool NvxIsMDIChildWindow(const QWidget* widget);
NVX_API platform::ui::View* NvxAsView(QWidget* widget);
NVX_API CFormView* NvxAsFormView(QWidget* widget);
NVX_API CNvxNestedView* NvxAsNestedView(QWidget* widget);
// The nearest frame (main window or MDI child frame) above widget, null when none.
NVX_API QWidget* NvxGetParentFrame(const QWidget* widget);
