#include "maker/uxk002/PropertySheetEx.h"

void CPropertySheetEx::FitPage() { adjustSize(); }
