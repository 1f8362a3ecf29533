/*
 * Supplies the section and entry names under which settings are stored, as string literals. The
 * methods have no logic or state and depend on no order of calls. The pointers stay valid for the
 * whole run and must not be freed. The texts are part of the stored format: after a change to one
 * of them, values saved under the old name are no longer found.
 */
#include "Nvx/Dll/NvxProfileEntries.h"

const char* CNvxProfileEntries::TimeSection() { return "CNvxTime"; }
// This entry and the next differ only in the ending, "(###)" or "(str)", so the two forms of the
// format can stand side by side in one section. The distance and angle entries below follow the
// same pattern.
const char* CNvxProfileEntries::TimeEntryFormatNumber() { return "Time Format (###)"; }
const char* CNvxProfileEntries::TimeEntryFormatString() { return "Time Format (str)"; }
const char* CNvxProfileEntries::LeapSecondsSection() { return "LeapSeconds"; }
const char* CNvxProfileEntries::LeapSecondsEntry() { return "KnownLeapSeconds"; }
const char* CNvxProfileEntries::LastDocumentsEntry() { return "Doc_"; }
const char* CNvxProfileEntries::ListViewFindDialogSearchFromBeginning() { return "SearchFromBeginning"; }
const char* CNvxProfileEntries::ListViewFindDialogMatchWord() { return "MatchWord"; }
const char* CNvxProfileEntries::ListViewFindDialogMatchCase() { return "MatchCase"; }
const char* CNvxProfileEntries::ListViewFindDialogSearchAll() { return "SearchAll"; }
const char* CNvxProfileEntries::ListViewFindDialogSearchString() { return "SearchString"; }
const char* CNvxProfileEntries::ListViewSaveAsDlgIncludeHeader() { return "IncludeHeader"; }
const char* CNvxProfileEntries::ListViewSaveAsDlgSaveWhat() { return "SaveWhat"; }
const char* CNvxProfileEntries::ReportViewColWidth() { return "ColWidth"; }
const char* CNvxProfileEntries::ReportViewColOrder() { return "ColOrder"; }
const char* CNvxProfileEntries::ReportViewSortState() { return "SortState"; }
const char* CNvxProfileEntries::SplitterViewColSize() { return "ColSize"; }
const char* CNvxProfileEntries::SplitterViewRowSize() { return "RowSize"; }
const char* CNvxProfileEntries::SplitterViewWidthOriginalCur() { return "WidthOriginalCur"; }
const char* CNvxProfileEntries::SplitterViewWidthOriginalMin() { return "WidthOriginalMin"; }
const char* CNvxProfileEntries::SplitterViewCollapsed() { return "Collapsed"; }
// The closing slash is part of the text, so whatever is appended follows it directly.
const char* CNvxProfileEntries::MessageBoxDialogSettings() { return "@NvxMessageBox/"; }
const char* CNvxProfileEntries::MessageBoxDoNotPromptInFuture() { return "DoNotPromptInFuture"; }
// All in lower case, unlike its neighbours; keep the spelling as it is, since it is the stored
// name.
const char* CNvxProfileEntries::MessageBoxDefaultValue() { return "defaultvalue"; }
const char* CNvxProfileEntries::UnitSettingsDistanceSection() { return "CNvxUnitSettingsDistance"; }
const char* CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber() { return "UnitDistance Format (###)"; }
const char* CNvxProfileEntries::UnitSettingsDistanceEntryFormatString() { return "UnitDistance Format (str)"; }
const char* CNvxProfileEntries::UnitSettingsAngleSection() { return "CNvxUnitSettingsAngle"; }
// Begins with the whole name of the plain angle section, so the two can be told apart only by
// comparing complete names.
const char* CNvxProfileEntries::UnitSettingsAngleLatLonSection() { return "CNvxUnitSettingsAngleLatLon"; }
const char* CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber() { return "UnitAngle Format (###)"; }
const char* CNvxProfileEntries::UnitSettingsAngleEntryFormatString() { return "UnitAngle Format (str)"; }
const char* CNvxProfileEntries::SelectFilenameEntryWindowWidth() { return "Window Width"; }
const char* CNvxProfileEntries::SelectFilenameEntryWindowHeight() { return "Window Height"; }
const char* CNvxProfileEntries::SelectFilenameEntryLastFolder() { return "Last Folder"; }
const char* CNvxProfileEntries::SelectFilenameEntryFileType() { return "FileType"; }
// The FCV_ prefix keeps these entries distinct from the report view's ColWidth and SortState, even
// within one section.
const char* CNvxProfileEntries::FolderContentViewColWidth() { return "FCV_ColWidth"; }
const char* CNvxProfileEntries::FolderContentViewSortState() { return "FCV_SortState"; }
const char* CNvxProfileEntries::FolderContentViewViewStyle() { return "FCV_ViewStyle"; }
