#pragma once
// Member windows of the container views (splitter panes, switched members, tab windows)
// made from a run-time class: which classes make windows, and making one child window of a
// given id, style and rectangle from such an object.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

class QWidget;

// TRUE for a class whose objects are windows (CWnd, the library's root views).
NVX_API BOOL NvxIsWindowClass(const CRuntimeClass* runtimeClass);
// The object's window, made a child of parent with the id; null (object untouched) when the
// object is no window or its window cannot be made.
NVX_API QWidget* NvxCreatePaneWindow(CObject* object, DWORD style, const RECT& rect, QWidget* parent, UINT id);
// What WM_INITIALUPDATE does to a window: a view runs its initial update.
NVX_API void NvxSendInitialUpdate(QWidget* pWnd);
