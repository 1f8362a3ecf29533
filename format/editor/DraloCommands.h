#pragma once
// Command, resource and pane ids of the format editor. The framework's own commands
// (File New, Open, Save, ...) come from platform/ui/CommandTarget.h.

namespace dralo {

enum : int {
  ID_FORMAT_EXPORT_PREVIEW = 32788,
  ID_POOL_LOAD = 32794,
  ID_POOL_SAVE = 32795,
  ID_ASSIGN_APPLICATIONS = 32796,
  ID_VARIABLE_DEFAULTS = 32808,
  ID_FORMAT_SETTINGS = 32809,
  ID_CLEAR_STRING = 32822,
  ID_FORMAT_PROPERTIES = 32823,
  ID_INDICATOR_TEMPLATE = 61446,
  ID_RECENT_FILES = 57616,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  // The framework's help: F1, Shift+F1 and the help index, which no menu offers.
  ID_HELP_INDEX = 57666,
  ID_CONTEXT_HELP = 57669,
  ID_HELP = 57670,
};

// Menus, toolbars and document templates.
enum : unsigned {
  IDR_MAINFRAME = 128,
  IDR_FORMAT = 129,
  IDR_TREE_CONTEXT = 132,
  IDR_FORMAT_PREVIEW = 134,
};

// The tree's icons; their images are 0 to 4 in the order 141, 142, 143, 145, 144.
enum : unsigned {
  IDI_SECTION = 141,
  IDI_DEFINITION = 142,
  IDI_SLOT_EMPTY = 143,
  IDI_SLOT_WITH_APPLICATIONS = 144,
  IDI_SLOT_WITH_TEXT = 145,
};

enum TreeImage : int {
  kImageSection = 0,
  kImageDefinition = 1,
  kImageSlotEmpty = 2,
  kImageSlotText = 3,
  kImageSlotApplications = 4,
  kImageNone = 5,
};

}  // namespace dralo
