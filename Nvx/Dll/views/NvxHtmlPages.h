#pragma once
// The pages of the HTML view: a picture (centred or at the top left) or an empty page on
// an optional background colour, written into the program's own folder of the user's page
// cache ($XDG_CACHE_HOME/Terrak/Nvx220/<process id>, default ~/.cache/Terrak/Nvx220/<process
// id>; the folders of programs that ended go), never beside the library. A page's file name comes from the picture path ("C:\Pic\a.bmp", centred, white
// -> "C__Pic_a.bmp_Centerffffff.htm"; no picture -> "CNvxHtmlView_Empty.htm"); a name too
// long for the file system keeps its end behind a hash of the whole name. The pages a program
// writes are one run of platform/fs's plan: two pictures whose page names meet ("C:\Pic\a.bmp"
// and "C:\Pic_a.bmp") never share a page, the second takes the name's next free form
// ("C__Pic_a.bmp(2).htm"), and a page is never written through a link nor over the picture
// it shows. The picture path is escaped in SRC, so '"', '<' and '&' stay in it.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <string>

NVX_API std::string NvxHtmlColor(COLORREF color);
NVX_API std::string NvxHtmlStringEmpty(const DWORD* pColor);
NVX_API std::string NvxHtmlString(const std::string& strFile, BOOL bCenter, const DWORD* pColor);
// The page's file name (no folder).
NVX_API std::string NvxHtmlPageName(const std::string& strFile, BOOL bCenter, const DWORD* pColor);
NVX_API std::string NvxHtmlCacheFolder();
// The page file written, its path; empty when it could not be written (the reason is shown
// through platform/prompt).
NVX_API std::string NvxCreateHtmlFile(const std::string& strFile, BOOL bCenter, const DWORD* pColor);
NVX_API std::string NvxCreateHtmlFileEmpty(const DWORD* pColor);
