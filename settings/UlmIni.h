#pragma once
// The suite's shared store of instrument and serial-port settings: instrument classes and
// their instruments, the instruments in use, which instrument sits on which port slot, the
// serial settings per instrument and per class, units, and tool groups with their user tools.
// Everything lives in ulm.ini in the folder "Global" under the suite folder (HKLM
// "SOFTWARE\Terrak\Gradia" value "ApplicationPath"); an installer creates the file, the store
// only reads it and writes values into it.
//
// All members are static. Operations answer non-zero for success and never show a message.
// Classes, instruments and tool groups are loaded once per process by Initialize; every
// other value is read and written at the moment of the call, each write locked and atomic so
// that programs sharing the file never lose each other's keys.
//
// Port slots number the ports the settings page found (Portname{n}); a slot number is not a
// COM port number.

#include "settings/Records.h"

#include <string>
#include <vector>

class CUlmIni {
 public:
  static inline const std::string ININAME = "\\ulm.ini";
  static inline const std::string EMPTYSTR;
  static inline const std::string HEADER_SECTION = "FileHeader";
  static inline const std::string TYPE_KEY = "Type";
  static inline const std::string VERSION_KEY = "Version";
  static inline const std::string INSTRCLASSES_SECTION = "INSTRUMENT_CLASSES";
  static inline const std::string INSTRUMENTS_SECTION = "INSTRUMENTS";
  static inline const std::string INSTRINUSE_SECTION = "INSTRUMENTS_IN_USE";
  static inline const std::string CURRENT_SETTINGS_SECTION = "CURRENTSETTINGS";
  static inline const std::string SETTINGS_SECTION = "SETTINGS";
  static inline const std::string COM_SECTION = "COM";
  static inline const std::string COMKEY = "COM";
  static inline const std::string SELECTKEY = "Selected";
  static inline const std::string BAUDRATEKEY = "Baudrate";
  static inline const std::string PARITYKEY = "Parity";
  static inline const std::string DATABITSKEY = "Databits";
  static inline const std::string ENDMARKKEY = "Endmark";
  static inline const std::string STOPBITSKEY = "Stopbits";
  static inline const std::string LISTKEY = "List";
  static inline const std::string UNITS_SECTION = "UNITS";
  static inline const std::string UNITKEY = "Unit";
  static inline const std::string GROUP_SECTION = "AVAILABLE_GROUPS";
  static inline const std::string MENUITEM_SECTION = "MENUITEM";
  static inline const std::string MENU_KEY = "Text";
  static inline const std::string INSTALLED_SECTION = "INSTALLED";
  static inline const std::string NAME_KEY = "Name";
  static inline const std::string PATH_KEY = "Path";
  static inline const std::string EXE_KEY = "ExeName";
  static inline const std::string UI_SECTION = "UI_APPEARANCE";

  CUlmIni& operator=(const CUlmIni&) { return *this; }

  // Profile primitives on the current file; they do not initialise.
  // value = the key's text, or defaultValue when missing or empty (then 0 is answered).
  static int getProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                              std::string& value);
  static int getProfileInt(const std::string& section, const std::string& key, unsigned& value);
  static int setProfileInt(const std::string& section, const std::string& key, unsigned value);
  static int setProfileString(const std::string& section, const std::string& key, const std::string& value);
  static int setProfileString(const std::string& section, const std::string& key, const char* value);
  // Writes the items joined by commas as the section's List.
  static int setProfileString(const std::string& section, const std::vector<std::string>& items);

  static int Initialize();
  // The registry holds these folders as engine text (GBK); both answer paths (UTF-8), or
  // nullptr when a value is missing or is no GBK text.
  // The folder holding ulm.ini, or nullptr when the suite or shared folder is not registered.
  static const char* GetApplicationPath();
  // The parent of the registered shared folder, or nullptr.
  static const char* GetCorvexPath();

  static int GetInstalledInstruments(std::vector<std::string>& instruments);
  static int StoreInstalledInstruments(const std::vector<std::string>& instruments);
  static int GetInstalledClasses(std::vector<std::string>& classes);
  static unsigned GetClassCount();
  static int GetClass(unsigned index, const char** className);
  static int InstallInstrumentsByClass(const char* className);
  static std::string FindClass(const std::string& instrument);
  static int GetInstrCount();
  static const std::string& GetInstr(int index);

  static int GetSelectedPort(unsigned& slot);
  static int SelectPort(unsigned slot);
  // port = the COM number of the selected slot's port name, or the slot when it has none.
  static int GetSelectedPortInstrument(unsigned& port, std::string& instrument);
  // A non-empty instrument on entry names the port ("COM3") whose slot is read instead.
  static int GetInstrument(unsigned slot, std::string& instrument);
  static int StorePortInstrument(unsigned slot, const std::string& instrument);
  static int StorePortInstrument(const std::string& portName, const std::string& instrument);
  static int GetMappedInstruments(std::vector<std::string>& instruments);
  static int GetMappedSeries(std::vector<std::string>& series);
  static int IsMapped(const char* instrument);

  static int GetSettings(const std::string& instrument, SETTINGS& settings);
  static int GetDefaultSettings(const std::string& className, SETTINGS& settings);
  // The settings the port settings page shows for instrument (an instrument or a class): its
  // current settings, else its class's defaults; 0 and the record as it was when neither is
  // stored whole. The serial check takes current settings only (GetSettings).
  static int GetPortSettings(const std::string& instrument, SETTINGS& settings);
  static int StoreSettings(const std::string& instrument, const SETTINGS& settings);
  static int GetBaudrates(const std::string& className, std::vector<std::string>& values);
  static int GetDatabits(const std::string& className, std::vector<std::string>& values);
  static int GetEndmarks(const std::string& className, std::vector<std::string>& values);
  static int GetStopBits(const std::string& className, std::vector<std::string>& values);
  // Items as shown name, "_" and code: "None_1".
  static int GetParities(const std::string& className, std::vector<std::string>& values);

  static int GetUnits(std::vector<std::string>& units, unsigned& selected, unsigned kind);
  static int StoreUnitSelection(unsigned selected, unsigned kind);

  static int GetAvailableGroups(std::vector<std::string>& groups);
  static std::string GetMenuText(const std::string& group);
  static unsigned GetToolCount(const char* group);
  static int GetInstalledTools(const std::string& group, std::vector<std::string>& tools);
  static int GetToolSettings(const std::string& tool, std::string& path, std::string& exeName);
  static int AddToolGroup(const char* group, const char* menuText);
  static int AddUserTool(const char* group, const char* name, const char* path, const char* exeName);

 protected:
  static int CheckHeader();
  // Appends the items of a List text to items, consuming the text; the first empty item
  // ends the list.
  static int FillStringList(std::string& listText, std::vector<std::string>& items);
  // Removes and answers the text before the first comma (all of it when there is none).
  static std::string ParseItem(std::string& listText);
  static int SearchForPort(const std::string& portName);

  static std::string m_csPath;
  static int m_bInit;
  static std::vector<std::string> m_arrClasses;
  static std::vector<INSTRUMENT> m_arrInstruments;
  static std::vector<std::string> m_arrGroups;

 private:
  static int readSettings(const std::string& section, SETTINGS& settings);
  static int readList(const std::string& section, std::vector<std::string>& items);
  static int readAllowedValues(const std::string& key, const std::string& className, std::vector<std::string>& items);
  static void clearLoaded();
};
