/*
 * Builds the two explorer pop-up menus and hands them to the platform's menu registry under their
 * resource ids. The commands up to New folder are the same in both; after them one menu has the
 * port settings, the other the file information and the viewer. Each entry pairs a command id with
 * its text.
 */
#include "data-exchange/application/explorer/ExplorerMenus.h"

#include "data-exchange/application/explorer/DriveViewEx.h"
#include "platform/ui/MenuResource.h"

namespace explorer {

void registerExplorerMenus() {
  using platform::ui::MenuItem;
  // Returns early only when both ids are found; with just one of them present, both menus are
  // registered again.
  if (platform::ui::findMenu(IDR_POPUP_PORTS) != nullptr && platform::ui::findMenu(IDR_POPUP_FILES) != nullptr) return;
  // The entries are children of a single outer item with id 0, so a command added here belongs in
  // the inner list. The letter after each ampersand is its access key and must differ within a
  // menu: here R, C, M, D, U, N and P are taken.
  platform::ui::registerMenu(IDR_POPUP_PORTS, {MenuItem{0, QStringLiteral("Popup"),
                                                        {
                                                            {ID_RENAME, QStringLiteral("&Rename..."), {}},
                                                            {ID_COPY, QStringLiteral("&Copy"), {}},
                                                            {ID_MOVE, QStringLiteral("&Move"), {}},
                                                            {ID_DELETE, QStringLiteral("&Delete"), {}},
                                                            {ID_REFRESH, QStringLiteral("&Update ..."), {}},
                                                            {ID_NEW_FOLDER, QStringLiteral("&New folder"), {}},
                                                            {ID_PORT_SETTINGS, QStringLiteral("&Port Settings"), {}},
                                                        }}});
  // Taken here are R, C, M, D, U, N, F and V, so a new entry needs another letter.
  platform::ui::registerMenu(IDR_POPUP_FILES, {MenuItem{0, QStringLiteral("Popup"),
                                                        {
                                                            {ID_RENAME, QStringLiteral("&Rename..."), {}},
                                                            {ID_COPY, QStringLiteral("&Copy"), {}},
                                                            {ID_MOVE, QStringLiteral("&Move"), {}},
                                                            {ID_DELETE, QStringLiteral("&Delete"), {}},
                                                            {ID_REFRESH, QStringLiteral("&Update"), {}},
                                                            {ID_NEW_FOLDER, QStringLiteral("&New folder"), {}},
                                                            {ID_FILE_INFO, QStringLiteral("&File Info"), {}},
                                                            {ID_VIEW_FILE, QStringLiteral("&View"), {}},
                                                        }}});
}

}  // namespace explorer
