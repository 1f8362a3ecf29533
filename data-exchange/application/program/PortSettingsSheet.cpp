/*
 * Keeps the sheet and its one page on the stack, so the page, added by address, is still alive
 * throughout the modal run.
 */
#include "data-exchange/application/program/PortSettingsSheet.h"

#include "data-exchange/drivers/DriverTexts.h"
#include "platform/ui/MessageBoxType.h"
#include "settings/dialogs/ComSettingsPage.h"
#include "settings/dialogs/MySheet.h"

bool RunPortSettingsSheet() {
  const std::string caption = drivers::text(372);
  CMySheet sheet(caption.c_str());
  CComSettingsPage page;
  page.SetMode(0);
  sheet.AddPage(&page);
  sheet.RemoveApplyButton(true);
  return sheet.DoModal() == platform::ui::IDOK;
}
