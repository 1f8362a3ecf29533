#pragma once
// The string table of Quenta (ids 101 to 112) and the message boxes its dialogs show.

#include "platform/prompt/Prompt.h"

#include <QString>

namespace quenta {

enum StringId : unsigned {
  kAboutMenu = 101,
  kReportNotMade = 102,
  kNoTemplate = 103,
  kNoRoutes = 104,
  kNoRows = 105,
  kBadStations = 106,
  kConfirmDelete = 107,
  kFormatNotSupported = 108,
  kDataListHeading = 109,
  kRouteListHeading = 110,
  kOpenFilter = 111,
  kCaption = 112,
  // Texts of our own: the progress of long work and the report viewer's commands.
  kCancelWork = 120,
  kReadingFile = 121,
  kPickingRoute = 122,
  kStoringRoute = 123,
  kReadingReport = 124,
  kPrintCommand = 130,
  kExportPdfCommand = 131,
  kFirstPageCommand = 132,
  kPreviousPageCommand = 133,
  kNextPageCommand = 134,
  kLastPageCommand = 135,
  kZoomInCommand = 136,
  kZoomOutCommand = 137,
  kPageOfPages = 138,
  kPdfFilter = 139,
  kPdfDefaultName = 140,
  kPrintFailed = 141,
};

// Makes Quenta's table the current string module.
void useQuentaStrings();
QString quentaText(unsigned id);
// A message of the string table: a notice, or the question of its descriptor.
platform::prompt::Answer showMessage(unsigned id, platform::prompt::Icon icon = platform::prompt::Icon::None);
platform::prompt::Answer askMessage(const platform::prompt::Question& question, unsigned id, platform::prompt::Icon icon);
// A failure's own text (a driver's error, a file's reason), the platform's reasons in it in
// Chinese.
void showFailure(const QString& text);

}  // namespace quenta
