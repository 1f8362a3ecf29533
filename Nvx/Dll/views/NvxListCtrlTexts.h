#pragma once
// Texts of a list control as GBK: a column's title, and a cell or title read strictly
// (nothing when the text holds a character GBK cannot represent, where the plain read
// would put '?'), for the writers that must not change what they save. Cells of a list
// with owner data are the owner view's GBK texts.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/ItemControls.h"

#include <optional>

NVX_API CString NvxListColumnTitle(const CListCtrl& list, int column);
// A cell's text; a list of a view's with owner data asks the view (LVN_GETDISPINFO).
NVX_API CString NvxListCellText(const CListCtrl& list, int row, int column);
NVX_API std::optional<CString> NvxListColumnTitleStrict(const CListCtrl& list, int column);
NVX_API std::optional<CString> NvxListCellTextStrict(const CListCtrl& list, int row, int column);
