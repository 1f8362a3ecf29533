/*
 * Gives menus, views and handlers common numbers for the forms, controls and commands they refer
 * to. Control numbers are unique only within their own form: 1003 is the list IDC_MP_LIST in the
 * alignment editor, the open and close button in the terminal view and IDC_DATA_BITS in the
 * settings dialog. An id therefore has to be looked up among the controls of its own form.
 */
#pragma once
// Resource, control and command ids of Halvo's windows.

namespace halvo {

// These enums are unscoped, so their names must differ across the whole namespace even where the
// values repeat.
enum HalvoResource : unsigned {
  IDD_ABOUTBOX = 100,
  IDD_HALVO_FORM = 101,  // the terminal view
  IDR_MAINFRAME = 128,
  IDD_COMM_SETTINGS = 130,
  IDD_FIXPT_FORM = 131,  // the alignment editor
};

// The alignment editor (form 131).
enum FixPtControl : int {
  IDC_MP_LIST = 1003,
  IDC_MP_TYPE = 1009,
  IDC_MP_RADIUS = 1010,
  IDC_IP_CHAINAGE = 1014,
  IDC_IP_X = 1015,
  IDC_IP_Y = 1016,
  IDC_IP_DEFLECTION = 1017,
  IDC_IP_RADIUS = 1018,
  IDC_IP_L1 = 1019,
  IDC_IP_L2 = 1020,
  IDC_IP_FILE = 1021,
  IDC_IP_OPEN = 1022,
  IDC_IP_ADD = 1023,
  IDC_IP_DELETE = 1024,
  IDC_IP_SAVE = 1025,
  IDC_MP_CHAINAGE = 1026,
  IDC_MP_X = 1027,
  IDC_MP_Y = 1028,
  IDC_MP_FILE = 1033,
  IDC_MP_OPEN = 1034,
  IDC_MP_ADD = 1035,
  IDC_MP_DELETE = 1036,
  IDC_COMPUTE = 1038,
  IDC_IP_LIST = 1039,
  IDC_MP_SAVE = 1040,
};

// The terminal view (form 101).
enum TerminalControl : int {
  IDC_RECEIVED = 1002,
  IDC_OPEN_CLOSE = 1003,
  IDC_SEND_LIST = 1004,
  IDC_SEND_DATA = 1005,
  IDC_CLEAR = 1006,
  IDC_SEND = 1007,
  IDC_RECEIVE = 1008,
  IDC_KIND = 1009,
  IDC_SAVE_RECEIVED = 1011,
  IDC_SEND_FILE = 1012,
  IDC_BROWSE = 1013,
};

// The settings dialog (template 130).
enum SettingsControl : int {
  IDC_CANCEL_SETTINGS = 1000,
  IDC_PORT = 1001,
  IDC_BAUD = 1002,
  IDC_DATA_BITS = 1003,
  IDC_PARITY = 1004,
  IDC_STOP_BITS = 1005,
  IDC_END_CHARS = 1006,
};

enum HalvoCommand : int {
  ID_PRE_CONTROL_POINTS = 32772,
  ID_PRE_ALIGNMENT = 32773,
  ID_POST_STAKEOUT = 32775,
  ID_COMMUNICATION = 65535,
};

}  // namespace halvo
