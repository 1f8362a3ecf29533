#pragma once
// The section templates of the quality-control report, held in the library as resources of
// type "ReportTemplate" (ids 1001, 1003 to 1012, 1014): ANSI text with CR LF line ends, each
// one format string whose placeholders the report builders fill in order.

#include "Components/Basics/ModuleInstance.h"

namespace qcreport {

// The module whose resources are the templates (its string table is the library's).
HINSTANCE TemplateModule();

}  // namespace qcreport
