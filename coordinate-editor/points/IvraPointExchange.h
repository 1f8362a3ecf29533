#pragma once
// The callbacks the interchange library calls during an import (one call per record) and
// an export (a pull of blocks and records). The library's callbacks carry no context, so
// both work on the process-wide current point file that ImportIvra and ExportIvra set;
// only one import or export runs at a time.

namespace mirel {

class CMirelPointFile;

// 0 to go on, 2574 to stop the analysis.
short IvraAnalyseCallback(short recordType, void* record);
// 0 when a block or record was delivered (type and address set), 2560 when nothing more.
short IvraBuildCallback(short operation, short* type, void** record);

// The point file the callbacks work on (null: they fail).
void SetCurrentIvraPointFile(CMirelPointFile* file);

}  // namespace mirel
