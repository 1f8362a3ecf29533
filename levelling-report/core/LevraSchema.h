#pragma once
// The three tables of the data source "Levra" the report command fills and the report
// templates read, by their column names. `Record_ID` heads each table and is filled by
// the data source.

#include <array>
#include <string_view>

namespace quenta {

inline constexpr std::string_view kLevraDataSource = "Levra";
inline constexpr std::string_view kInfoTable = "Info_tbl";
inline constexpr std::string_view kObservationTable = "Observation_tbl";
inline constexpr std::string_view kResultTable = "Result_tbl";

// Info_tbl: the report header, all text, in the order WriteInfo takes them.
inline constexpr std::array<std::string_view, 18> kInfoColumns = {
    "sStationStGo", "sStationEnGo", "sStationStBack", "sStationEnBack", "sHourSt",  "sMinSt",
    "sHourEn",      "sMinEn",       "sYear",          "sMonth",         "sDay",     "sWeather",
    "sImaging",     "sTemperature", "sCloud",         "sWind",          "sRoad",    "sSunLocation"};

// Observation_tbl: one row per station, all text, in the order WriteObservation takes them
// (the order of StationTexts).
inline constexpr std::array<std::string_view, 15> kObservationColumns = {
    "sStation",      "sDis_Back",     "sDis_Fore",   "sDistance_Error", "sSigma_d",
    "sBack_I",       "sFore_I",       "sBack_II",    "sFore_II",        "sFore_Back_I",
    "sFore_Back_II", "sFore_Back",    "sFBI_Height", "sFBII_Height",    "sH"};

// Result_tbl: the second order's route result; two texts, then five numbers.
inline constexpr std::array<std::string_view, 7> kResultColumns = {
    "sStationSt", "sStationEn", "dDis_Go", "dDis_Back", "HeightAvg_Go", "HeightAvg_Back", "HeightAvg"};

}  // namespace quenta
