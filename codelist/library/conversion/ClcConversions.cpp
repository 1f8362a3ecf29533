#include "codelist/library/conversion/ClcConverter.h"

// The conversions need the code-list database and the interchange library, which this
// build does not have yet: until they join, every conversion answers ClcWrongData, which
// the drivers show as "Conversion not implemented!".

namespace clc {

int ClcWriteCodelistTesk(const char* crfPath, const char* teskPath, const char*, int) {
  return crfPath && teskPath ? ClcWrongData : ClcMissingArgument;
}
int ClcExportCodelistIvra(const char* crfPath, const char* ivrPath, const char*, int) {
  return crfPath && ivrPath ? ClcWrongData : ClcMissingArgument;
}
int ClcAnalyseIvraFile(const char* ivrPath, const char* crfPath, const char*, int) {
  return ivrPath && crfPath ? ClcWrongData : ClcMissingArgument;
}
int ClcCheckIvraFile(const char* ivrPath, const char* teskPath, const char*, int) {
  return ivrPath && teskPath ? ClcWrongData : ClcMissingArgument;
}
int ClcConvertFileTesk(const char* cdePath, const char* teskPath, const char*, int) {
  return cdePath && teskPath ? ClcWrongData : ClcMissingArgument;
}
int ClcImportCdeCodelist(const char* teskPath, const char* crfPath, const char*, int) {
  return teskPath && crfPath ? ClcWrongData : ClcMissingArgument;
}

}  // namespace clc
