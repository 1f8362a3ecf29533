/*
 * Registers the pop-up menus of the code-list, layer and code panes under fixed numbers, by which
 * the views later ask for them. An entry's id is the command sent when it is chosen, so it has to
 * match an id that the pane binds to a handler. The numbers come in groups: fuller menus for a row
 * with an item and short ones for a blank row.
 */
#include "codelist/library/views/KDRPaneMenus.h"

#include "codelist/library/views/KDRFormView.h"
#include "platform/ui/MenuResource.h"

#include <mutex>

namespace kdr {

namespace {

using platform::ui::MenuItem;

MenuItem entry(int id, const char* text) { return MenuItem{id, QString::fromUtf8(text), {}}; }
// A default-constructed item, with no id or text set here, stands for the dividing line.
MenuItem separator() { return MenuItem{}; }

const char* const kExportIvra = "Output Ivra...";

}  // namespace

void registerPaneMenus() {
  static std::once_flag once;
  // The constructor of each list view calls this function, but only the first call registers; if
  // that one throws, the next call tries again.
  std::call_once(once, [] {
    using platform::ui::registerMenu;
    registerMenu(175, {entry(ID_CODELIST_ADD, "Add..."), entry(ID_CODELIST_INSERT, "Insert..."),
                       entry(ID_CODELIST_DELETE, "Delete"), entry(ID_CODELIST_TO_LAYER, "(&G)to Layer"), separator(),
                       entry(ID_CODELIST_EXPORT_IVRA, kExportIvra), separator(),
                       entry(ID_CODELIST_PROPERTIES, "Attribute...")});
    // Same as 175 except for the jump, which goes to the codes instead of the layers.
    registerMenu(192, {entry(ID_CODELIST_ADD, "Add..."), entry(ID_CODELIST_INSERT, "Insert..."),
                       entry(ID_CODELIST_DELETE, "Delete"), entry(ID_CODELIST_TO_ALL_CODE, "&Gto code"), separator(),
                       entry(ID_CODELIST_EXPORT_IVRA, kExportIvra), separator(),
                       entry(ID_CODELIST_PROPERTIES, "Attribute...")});
    registerMenu(176, {entry(ID_CODELIST_ADD, "Add...")});
    registerMenu(146, {entry(ID_LAYER_ADD, "Add..."), entry(ID_LAYER_INSERT, "Insert..."),
                       entry(ID_LAYER_DELETE, "Delete"), separator(), entry(ID_LAYER_TO_CODELIST, "(&G)to code block"),
                       entry(ID_LAYER_TO_CODE, "to code"), separator(), entry(ID_LAYER_PROPERTIES, "Attribute...")});
    // Shown on the layer pane's blank row, so it offers only commands that need no layer selected.
    registerMenu(148, {entry(ID_LAYER_ADD, "Add..."), entry(ID_LAYER_TO_CODELIST, "(&G)to code block")});
    registerMenu(140, {entry(ID_CODE_ADD, "Add..."), entry(ID_CODE_INSERT, "Insert..."), entry(ID_CODE_DELETE, "Delete"),
                       separator(), entry(ID_CODE_TO_LAYER, "(&G)to Layer"), entry(ID_CODE_TO_ATTRIBUTE, "(&t)to Attribute"),
                       separator(), entry(ID_CODE_PROPERTIES, "Attribute...")});
    // Same as 140 except that the jump leads to the code block instead of the layer; 189 and 143
    // below differ in the same way.
    registerMenu(190, {entry(ID_CODE_ADD, "Add..."), entry(ID_CODE_INSERT, "Insert..."), entry(ID_CODE_DELETE, "Delete"),
                       separator(), entry(ID_CODE_TO_CODELIST_HIDDEN, "(&G)to code block"),
                       entry(ID_CODE_TO_ATTRIBUTE, "(&t)to Attribute"), separator(),
                       entry(ID_CODE_PROPERTIES, "Attribute...")});
    registerMenu(143, {entry(ID_CODE_ADD, "Add..."), entry(ID_CODE_TO_LAYER, "(&G)to Layer")});
    registerMenu(189, {entry(ID_CODE_ADD, "Add..."), entry(ID_CODE_TO_CODELIST_HIDDEN, "(&G)to code block")});
  });
}

}  // namespace kdr
