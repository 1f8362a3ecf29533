#pragma once
// The settings library's port sheet as Port Settings runs it in the main window and the
// import/export dialog: "Communication Settings", one port page in editing mode (it probes
// the serial ports again), no Apply button. True when it ended with OK.

bool RunPortSettingsSheet();
