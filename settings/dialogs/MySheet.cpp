/*
 * Wraps the property sheet so that it runs with the library's resources current. DoModal holds
 * them for the whole modal run and OnInitDialog holds them again for itself, so it does not depend
 * on having been entered through DoModal; each scope gives them back on leaving.
 */
#include "settings/dialogs/MySheet.h"

#include "platform/text/qt/QtText.h"
#include "settings/LibraryResources.h"
#include "settings/dialogs/LibraryWindows.h"

#include <QPushButton>

CMySheet::CMySheet(const char* caption) {
  useProgramMainWindowForWarnings();
  const bool untitled = caption == nullptr || *caption == '\0';
  SetTitle(untitled ? QStringLiteral("属性表单") : platform::text::fromGbk(caption));
  RemoveApplyButton(true);
}

CMySheet::~CMySheet() = default;

int CMySheet::DoModal() {
  const LibraryResources resources;
  return CPropertySheetEx::DoModal();
}

bool CMySheet::OnInitDialog() {
  bool result = false;
  {
    const LibraryResources resources;
    result = CPropertySheetEx::OnInitDialog();
  }
  RemoveHelpButton();
  return result;
}

// The sheet's button row closes the gap of a hidden button by itself.
void CMySheet::RemoveHelpButton() {
  if (QWidget* help = GetDlgItem(platform::ui::ID_HELP)) help->hide();
}
