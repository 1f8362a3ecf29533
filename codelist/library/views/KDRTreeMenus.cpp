/*
 * Builds the tree's template and the pop-up menus as nested MenuItem values and hands each to
 * registerMenu under its numeric id. An entry carries only a label and a command id; what the
 * tree's commands do is bound in the CKDRTreeView constructor, so an id added to a tree menu needs
 * a handler there. That constructor calls registerTreeMenus each time a tree is made, so
 * registration has to tolerate repeated calls.
 */
#include "codelist/library/views/KDRTreeMenus.h"

#include "codelist/library/views/KDRFormView.h"
#include "platform/ui/MenuResource.h"

#include <mutex>

namespace kdr {

namespace {

using platform::ui::MenuItem;

// Labels go through fromUtf8 because some contain an ellipsis outside ASCII; the empty child list
// makes this a plain command.
MenuItem entry(int id, const char* text) { return MenuItem{id, QString::fromUtf8(text), {}}; }
MenuItem popup(const char* text, std::vector<MenuItem> items) { return MenuItem{0, QString::fromUtf8(text), std::move(items)}; }
MenuItem separator() { return MenuItem{}; }

// Both template leaves carry this one id, so only their texts, %4 and %6, tell them apart.
constexpr int kTreeLeaf = 41041;
const char* const kImport = "(I)Input from Ivra\u2026";
const char* const kExport = "(O)Output to Ivra\u2026";

}  // namespace

void registerTreeMenus() {
  static std::once_flag once;
  // A concurrent caller waits until the first has finished; if the lambda throws, the flag stays
  // unset and the next call tries again.
  std::call_once(once, [] {
    using platform::ui::registerMenu;
    // Item types 1 > 2 > 3 > 4 and 1 > 5 > 6; the attributes bear the leaf command.
    registerMenu(216, {popup("%01", {popup("%2", {popup("%3", {entry(kTreeLeaf, "%4")})}),
                                     popup("%5", {entry(kTreeLeaf, "%6")})})});
    registerMenu(193, {entry(ID_CODELIST_ADD, "Add..."), entry(ID_DISPLAY_LAYER, "Display Layer"), separator(),
                       entry(ID_CODELIST_IMPORT, kImport)});
    registerMenu(210, {entry(ID_CODELIST_ADD, "Add..."), entry(ID_CODELIST_IMPORT, kImport)});
    registerMenu(179, {popup("(N)New file", {entry(ID_CODELIST_ADD, "New code\u2026"), entry(ID_LAYER_ADD, "New Layer...")}),
                       entry(ID_CODELIST_INSERT, "Insert..."), entry(ID_CODELIST_DELETE, "Delete"), separator(),
                       entry(ID_CODELIST_EXPORT_IVRA, kExport), separator(),
                       entry(ID_CODELIST_PROPERTIES, "Attribute...")});
    // Same as 179 except that its first popup offers a code where 179 offers a layer, in line with
    // the template's two branches under a code list.
    registerMenu(187, {popup("(N)New file", {entry(ID_CODELIST_ADD, "New code\u2026"), entry(ID_CODE_ADD, "New Code...")}),
                       entry(ID_CODELIST_INSERT, "Insert..."), entry(ID_CODELIST_DELETE, "Delete"), separator(),
                       entry(ID_CODELIST_EXPORT_IVRA, kExport), separator(),
                       entry(ID_CODELIST_PROPERTIES, "Attribute...")});
    registerMenu(154, {popup("(N)New file", {entry(ID_LAYER_ADD, "New Layer..."), entry(ID_CODE_ADD, "New Code...")}),
                       entry(ID_LAYER_INSERT, "Insert..."), entry(ID_LAYER_DELETE, "Delete"), separator(),
                       entry(ID_LAYER_PROPERTIES, "Attribute...")});
    registerMenu(158, {popup("(N)New file", {entry(ID_CODE_ADD, "New Code..."), entry(ID_ATTRIBUTE_ADD, "New Attribute...")}),
                       entry(ID_CODE_INSERT, "Insert..."), entry(ID_CODE_DELETE, "Delete"), separator(),
                       entry(ID_CODE_PROPERTIES, "Attribute...")});
    registerMenu(150, {entry(ID_ATTRIBUTE_ADD, "Add..."), entry(ID_ATTRIBUTE_INSERT, "Insert..."),
                       entry(ID_ATTRIBUTE_DELETE, "Delete"), separator(), entry(ID_ATTRIBUTE_PROPERTIES, "Attribute...")});
    registerMenu(134, {entry(ID_ATTRIBUTE_ADD, "Add..."), entry(ID_ATTRIBUTE_TO_CODE, "Gto code")});
    registerMenu(136, {entry(ID_ATTRIBUTE_ADD, "Add..."), entry(ID_ATTRIBUTE_INSERT, "Insert..."),
                       entry(ID_ATTRIBUTE_DELETE, "Delete"), separator(), entry(ID_ATTRIBUTE_TO_CODE, "Gto code"),
                       entry(ID_ATTRIBUTE_PROPERTIES, "Attribute...")});
  });
}

}  // namespace kdr
