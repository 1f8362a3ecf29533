/*
 * Builds the report's section templates as text in memory and presents them as the resources of a
 * module. Small helpers make rulers and CR LF rows, one function per id assembles a format string,
 * and Templates stores the texts and points a resource entry at each. TemplateModule builds that
 * table on its first call and hands out the same module from then on. The type and order of the
 * placeholders are a contract with the code that fills them: a row moved or a conversion changed
 * here needs the same change there.
 */
#include "Components/Brevin/qc/QCReportTemplates.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace qcreport {

namespace {

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }
std::string dashes(int n) { return std::string(static_cast<std::size_t>(n), '-'); }

// The lines, each ended by CR LF.
std::string lines(std::initializer_list<std::string> rows) {
  // An empty row becomes a blank line: {"A", ""} gives A, CR LF, CR LF. The "" that closes many of
  // the templates therefore leaves a blank line before whatever follows.
  std::string text;
  for (const std::string& row : rows) text += row + "\r\n";
  return text;
}

// Nine strings come first, from the creation time to the length of the period, then the interval
// as a double and the expected epochs as an int. The remaining values are two strings, seven
// doubles (offsets, cutoff, XYZ), two strings for the geographic position and three doubles.
std::string template1001() {
  // The resource carries one NUL byte after its last line.
  return lines({stars(79), "CORVEX STRIVO QC OUTPUT FILE:", stars(79), "", dashes(79), "STRIVO QC FILE METADATA:",
                "========================", "Created on:                       %s UTC",
                "By Program:                       %s", "Observer/Agency:\t\t  %s", "",
                "Input QRD file(s):                %s", "Output Strivo QC file:            %s", "",
                "Site Name/Code:                   %s", "", "Start time of first file:         %s",
                "Stop  time of last file:          %s", "Length of observation period:     %s",
                "Observation interval:             %.3f second(s)", "Expected epochs:                  %d", "",
                "Receiver Type/Ser#/FW/ME:         %s", "Antenna Type/Ser#:                %s",
                "Antenna Offsets (HEN):            %.3f %.3f %.3f", "Elevation cutoff:                 %.2f degrees",
                "", "Antenna position WGS84 (XYZ):     %.4f %.4f %.4f", "Antenna position WGS84 (Geo):     %s  %s",
                "Antenna position WGS84 (geo):     %.6f deg   %.6f deg", "                 WGS84 (hgt):     %.3f m",
                dashes(79), ""}) +
         std::string(1, '\0');
}

// A count and its share are two values, an int and then a double. With 120 and 99.5 the row shows
// "120   " and " 99.50%", as %-6d pads on the right and %6.2f on the left. The expected epochs
// take just the int, because their 100.00%% is fixed text.
std::string template1003() {
  return lines({dashes(79), "QC SUMMARY SECTION:", "===================", "Site:                             %s",
                "Filename:                         %s", "Date:                             %s",
                "Start Time:                       %s", "Stop Time:                        %s",
                "Duration:                         %s", "Obs Interval:                     %.3f second(s)",
                "Elevation Cutoff:                 %.2f degrees", "Expected Epochs:                  %-6d  (100.00%%)",
                "Actual Epochs with obs:           %-6d  (%6.2f%%)", "Actual Epochs with >=5 SVs:       %-6d  (%6.2f%%)",
                "Actual Epochs with <5 SVs:        %-6d  (%6.2f%%)", "Missing Epochs:                   %-6d  (%6.2f%%)",
                "Mean SVs:                         %.2f", "Types of observables:             %s",
                "Expected Obs Above Cutoff:        %d", "Actual   Obs Above Cutoff:        %-6d  (%6.2f%%)",
                "LLI_L1:                           %-6d", "LLI_L2:                           %-6d", dashes(79), ""});
}

// Nine values, of which two are ints, the temperature and the data gap in seconds; the other seven
// are doubles. Passing an int where %.1f stands, or the reverse, would upset the reading of the
// values after it.
std::string template1004() {
  return lines({dashes(79), "THRESHOLD CRITERIA SETTINGS:", "============================", "", "Sensor Condition:",
                dashes(17), "Remaining Power:                  %.1f%%", "Internal Temperature:             %ddegC",
                "Available Memory:                 %.1f%% ", "", "Observation Criteria:", dashes(21),
                "Data Gap Threshold:               %d seconds", "Obs Actual : Expected             %.1f%%",
                "Obs L2 : Obs L1                   %.1f%%", "LLI_L1 : Obs L1                   %.1f%%",
                "LLI_L2 : Obs L2                   %.1f%%", "", "Server Settings:", dashes(17),
                "Available disk space:             %.1fMB", "", dashes(79), ""});
}

// Sixteen rows take two ints each, valid before invalid, so 32 values are needed. The record
// numbers are fixed text: the values must come in the order of the rows, and a type added here
// shifts the ones behind it.
std::string template1005() {
  return lines({dashes(79), "GENERIC QRD FILE CONDITION:", "===========================\t", "", "REC SUMMARY",
                "No - Record Type          Valid Records  Invalid Records",
                " 1 - Header record              %6d         %6d", " 2 - Project record             %6d         %6d",
                " 4 - System record              %6d         %6d", " 5 - Diagnostic record          %6d         %6d",
                " 8 - Ant. Type record           %6d         %6d", " 9 - Ant. Height record         %6d         %6d",
                "10 - DateTime-InitPos rec.      %6d         %6d", "15 - Ephemeris record           %6d         %6d",
                "19 - Obs-Comp record            %6d         %6d", "20 - Obs-Full record            %6d         %6d",
                "21 - Almanac record             %6d         %6d", "22 - Iono/UTC record            %6d         %6d",
                "23 - Page 25 Sub-5 record       %6d         %6d", "24 - Page 25 Sub-4 record       %6d         %6d",
                "25 - Time zone record           %6d         %6d", "28 - Logging rate record        %6d         %6d",
                dashes(79), ""});
}

// Start of both sensor templates, 1006 and 1014: the time and two battery voltages, three strings.
// It ends within the list of voltages so that each template can add its own rows.
std::string sensorHead() {
  return lines({dashes(79), "GENERIC SENSOR CONDITION:", "=========================", "", "DIAGNOSTIC",
                "Time:                             %s", "Voltage Bat A:                    %s",
                "Voltage Bat B:                    %s"});
}

// Closes both sensor templates with an int and two doubles, which therefore follow the last
// voltage string in either one.
std::string sensorTail() {
  return lines({"Int. Temperature:                 %ddegC", "Memory used:                      %.6fMB",
                "Memory free:                      %.6fMB", dashes(79), ""});
}

// In total seven strings (the time and six voltages), an int and two doubles.
std::string template1006() {
  return sensorHead() +
         lines({"Voltage Bat Ext:                  %s", "Voltage PC-Card:                  %s",
                "Voltage Mem.Mod:                  %s", "Voltage Sys.Bat.:                 %s"}) +
         sensorTail();
}

// One voltage fewer than 1006, so six strings precede the temperature. The two templates cannot
// share one list of values.
std::string template1014() {
  return sensorHead() +
         lines({"Voltage Bat Ext A:                %s", "Voltage Bat Ext B:                %s",
                "Voltage Sys.Bat.:                 %s"}) +
         sensorTail();
}

// The label and its padding take 34 columns, and SatelliteListText puts the count and a space in
// the next three. Its 37-space indent for further lines rests on this width, so the two must
// change together.
std::string template1007() {
  return lines({dashes(79), "SATELLITE INFORMATION:", "======================", "",
                "# of GPS SVs tracked:             %s", "GPS SVs with missing Obs:         %s",
                "GPS SVs without Nav:              %s", "", dashes(79), ""});
}

std::string template1008() {
  return lines({dashes(79), "OBSERVATION INFORMATION:", "========================", "", "Data Availability:",
                dashes(18), "Expected epochs:                  %-6d  (100.00%%)",
                "Actual   epochs with obs:         %-6d  (%6.2f%%)", "Missing  epochs:                  %-6d  (%6.2f%%)",
                ""});
}

// Begins without a ruler and follows on from 1008, which ends with a blank line. Each %s row still
// gets its own CR LF, so a block of rows that already ends with one leaves an empty line before
// the dashes.
std::string template1009() {
  return lines({"Expected and Actual Observations:", dashes(32), dashes(56),
                "         Expected          Actual         %%", "SVN      >0deg   >cutoff   >cutoff          ",
                dashes(56), "%s", dashes(56), "Tot%s", "", "Expected epochs with 5+ SVs:      %-6d  (%6.2f%%)",
                "Actual   epochs with 5+ SVs:      %-6d  (%6.2f%%)", "", ""});
}

// Four strings, the first of which completes the column heading; the others are the two blocks of
// rows and the text that continues "Tot".
std::string template1010() {
  return lines({"Observations Summary:", dashes(21), dashes(79), "SVN        Obs          Phase        %s", "%s",
                dashes(79), "%s", dashes(79), "Tot%s", dashes(79), ""});
}

// title and kind become part of a format string, so a percent sign in either would be read as a
// placeholder. underline is the length of title, 17 for "Tracking Summary:", and has to be kept in
// step by hand.
std::string statusHeads(const std::string& title, int underline, const std::string& kind) {
  return lines({title, dashes(underline), dashes(79), "SVN  Date \t" + kind, "                Start        Stop      ",
                dashes(79), "%s", dashes(79), "", ""});
}

// The values are the tracking rows, the missing ephemeris rows, the gap limit as a long and the
// gap rows. The 36 dashes count %ld as three characters, so they match the heading exactly for a
// limit of three digits.
std::string template1011() {
  return lines({dashes(79), "SATELLITE TRACKING SUMMARY:", "===========================", ""}) +
         statusHeads("Tracking Summary:", 17, "Tracking                  Duration  ") +
         statusHeads("Missing Ephemeris Summary:", 26, "Missing Ephemeris         Duration  ") +
         lines({"Data Gap Summary ( Gaps > %ld sec ):", dashes(36), dashes(79),
                "SVN  Date       Gap                      #Epochs  Duration     Total  \t     \t",
                "                Start       Stop                               Duration", dashes(79), "%s", dashes(79),
                "", ""});
}

std::string template1012() {
  // The last line has no line end.
  return lines({"LOSS OF LOCK SUMMARY:", "=====================", dashes(79),
                "        Obs             Number of      LLI_L1   LLI_L2", "SVN     L1     L2     LLI_L1  LLI_L2       vs Obs",
                dashes(79), "%s", dashes(79), "Tot%s", dashes(79), "", stars(79),
                "END OF CORVEX STRIVO QC OUTPUT FILE : <%s>"}) +
         stars(79);
}

// The resource entries hold raw pointers into texts. A copy of this object would still point at
// the strings of the first one, so it has to stay where it was built.
struct Templates {
  Templates() {
    const std::pair<unsigned, std::string> all[] = {
        {1001, template1001()}, {1003, template1003()}, {1004, template1004()}, {1005, template1005()},
        {1006, template1006()}, {1007, template1007()}, {1008, template1008()}, {1009, template1009()},
        {1010, template1010()}, {1011, template1011()}, {1012, template1012()}, {1014, template1014()}};
    texts.reserve(std::size(all));
    // Same order as in all, which lets index i below pair an id with its text.
    for (const auto& [id, text] : all) texts.push_back(text);
    for (std::size_t i = 0; i < std::size(all); ++i) {
      // The addresses are taken once texts is full, since growth could move the strings. size()
      // also counts the NUL at the end of 1001, which a length found by searching for the
      // terminator would miss.
      resources.push_back({all[i].first, "ReportTemplate", reinterpret_cast<const unsigned char*>(texts[i].data()),
                           static_cast<unsigned long>(texts[i].size())});
    }
    module.stringTableModule = "Brevin";
    module.resources = resources;
  }
  std::vector<std::string> texts;
  std::vector<ModuleResource> resources;
  ModuleInstance module{};
};

}  // namespace

HINSTANCE TemplateModule() {
  // Built on the first call and kept until the program ends, so the pointer returned stays valid
  // for callers that hold it.
  static const Templates templates;
  return &templates.module;
}

}  // namespace qcreport
