/*
 * Runs CRinexRaw from opening files to reporting their contents. Open sorts files by kind, Read(0)
 * keeps every epoch while Read(1) keeps a summary for each marker, and Scan then calls the
 * listener given to Notifications. Scan's first argument decides whether epochs are handed over
 * (1) or just the sites (0). Two listeners gather the results: one notes the order of the calls,
 * the other counts. The status links these steps: after a failed read or a stopped scan, the
 * reader no longer offers its observation data.
 */
#include "Components/Brevin/rinex/RinexRaw.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/fs/TempFolder.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;

using rinextest::contents;
using rinextest::kGnss;

// Writes down the calls in order, with first and last epochs as entries and those between only
// counted. This keeps the expected list short for a file of 105 epochs.
struct Log : IRinexRawNotifications {
  std::vector<std::string> calls;
  std::vector<std::string> markerNames;
  std::size_t epochs = 0, navigation = 0, glonass = 0, meteo = 0;
  int epochResult = 0;
  int OnFileHeader(_CURRENCYTABLE*, unsigned long&) override {
    calls.push_back("header");
    return 0;
  }
  int OnSite(_CURRENCYTABLE* table, unsigned long&) override {
    calls.push_back("site");
    markerNames.push_back(std::get<_OBSERVATION_HEADER>(table->header.record).markerName);
    return 0;
  }
  int OnEpoch(_CURRENCYTABLE* table, unsigned short flags, unsigned long&) override {
    // The two bits are tested separately, so an epoch that carries both logs both entries. The
    // name is taken here too, because a scan over kept epochs reports no site call.
    if (flags & 1) {
      calls.push_back("first epoch");
      markerNames.push_back(std::get<_OBSERVATION_HEADER>(table->header.record).markerName);
    }
    if (flags & 2) calls.push_back("last epoch");
    ++epochs;
    // Lets a test choose the listener's answer: 0 and 10 let the scan go on, 5 stops it.
    return epochResult;
  }
  int OnFinishObservations(unsigned long&) override {
    calls.push_back("finish");
    return 0;
  }
  int OnNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    calls.push_back("navigation");
    navigation = std::get<std::vector<_NAVIGATION_RECORD>>(table->data.records).size();
    return 0;
  }
  int OnGlonassNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    calls.push_back("glonass");
    glonass = std::get<std::vector<_GLONASS_RECORD>>(table->data.records).size();
    return 0;
  }
  int OnMeteorlocical(_CURRENCYTABLE* table, unsigned long&) override {
    calls.push_back("meteo");
    meteo = std::get<std::vector<_METEOROLOCICAL_RECORD>>(table->data.records).size();
    return 0;
  }
};

TEST(RinexRaw, ReadsEveryKindAndReportsObservationsFirst) {
  CRinexRaw reader;
  // A new reader has status 255 until a file has been opened, so it cannot be mistaken for one
  // that succeeded.
  EXPECT_EQ(reader.Status(), 255);
  Log log;
  reader.Notifications(&log);
  // The files are opened with the observations last, while the expected calls have them first. The
  // order of reporting thus does not depend on the order of opening.
  EXPECT_EQ(reader.Open(kGnss + "nav/cbw10010.21n"), 0);
  EXPECT_EQ(reader.Open(kGnss + "met/abvi0010.15m"), 0);
  EXPECT_EQ(reader.Open(kGnss + "nav/dlf10010.21g"), 0);
  EXPECT_EQ(reader.Open(kGnss + "obs/delf0010.21o"), 0);
  ASSERT_EQ(reader.Read(0), 0) << reader.GetErrorText();
  ASSERT_EQ(reader.Scan(1, 0), 0);
  EXPECT_EQ(log.epochs, 105u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"header", "first epoch", "last epoch", "finish", "navigation",
                                                 "glonass", "meteo"}));
  EXPECT_EQ(log.navigation, 187u);
  EXPECT_EQ(log.glonass, 7u);
  EXPECT_EQ(log.meteo, 74u);
  // Index 0 gives the name of the file that was opened and index 1 the name of the one actually
  // read.
  EXPECT_EQ(reader.RinexObsFilename(0), "delf0010.21o");
  EXPECT_EQ(reader.RinexObsFilename(1), "delf0010.21o.rto");  // LF file read through its copy
  EXPECT_EQ(reader.NumberOfMarkers(0), 1);
}

TEST(RinexRaw, OpeningFailures) {
  testsupport::TempDir dir;
  CRinexRaw reader;
  EXPECT_EQ(reader.Open(dir.file("missing.21o")), 1);
  EXPECT_EQ(reader.Open(dir.write("text.21o", "just some text\n")), 6);
  // Twenty blanks, the letter X and 39 more characters put the label at column 60, where it
  // belongs. The file is thus refused for its type letter and not for a missing label; both give
  // status 6.
  EXPECT_EQ(reader.Open(dir.write("odd.21o", std::string(20, ' ') + "X" + std::string(39, ' ') +
                                                 "RINEX VERSION / TYPE\n")),
            6);
  // A compact RINEX file is read through its expanded copy, which must exist.
  const std::string crx = "1.0                 COMPACT RINEX FORMAT                    CRINEX VERS   / TYPE\r\n" +
                          std::string("     2.11           OBSERVATION DATA    M (MIXED)           RINEX VERSION / TYPE\r\n");
  const std::string path = dir.write("zzzz0010.21d", crx);
  // Status 1 is the answer for a file that cannot be opened, here because the expanded copy does
  // not exist yet.
  EXPECT_EQ(reader.Open(path), 1);
  // The copy is found by name alone: the file's name plus ".rco" in the process's temporary
  // folder. The stream is a temporary object, so the data is written and closed before Open looks
  // for it.
  std::ofstream(platform::fs::processTempFolder() + "/zzzz0010.21d.rco", std::ios::binary)
      << contents(kGnss + "obs/delf0010.21o");
  // The same reader has failed several times above, and a later Open still starts afresh and
  // succeeds.
  EXPECT_EQ(reader.Open(path), 0);
  EXPECT_EQ(reader.RinexObsFilename(1), "zzzz0010.21d.rco");
  ASSERT_EQ(reader.Read(0), 0);
  EXPECT_TRUE(reader.IsObsDataAvailable());
}

// Not files: a FIFO and a device are refused without a read that never ends; a Chinese path
// reads as any other (through its CR LF copy).
TEST(RinexRaw, FifosDevicesAndChinesePaths) {
  testsupport::TempDir dir;
  const std::string fifo = dir.file("pipe0010.21o");
  // Opening a FIFO to read normally blocks until something opens it to write. No writer exists
  // here, so a plain open would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CRinexRaw reader;
  EXPECT_EQ(reader.Open(fifo), 1);
  EXPECT_EQ(reader.IsCnxFormat(fifo), 0);
  struct stat zero {};
  // Checked only where /dev/zero exists and is a character device, so the test also runs on
  // systems set up differently.
  if (::stat("/dev/zero", &zero) == 0 && S_ISCHR(zero.st_mode)) EXPECT_EQ(reader.Open("/dev/zero"), 1);
  const std::string chinese = dir.write("测站0010.21o", contents(kGnss + "obs/delf0010.21o"));
  ASSERT_EQ(reader.Open(chinese), 0);
  EXPECT_EQ(reader.RinexObsFilename(0), "测站0010.21o");
  EXPECT_EQ(reader.RinexObsFilename(1), "测站0010.21o.rto");
  ASSERT_EQ(reader.Read(1), 0) << reader.GetErrorText();
  EXPECT_EQ(std::get<_OCCUPATION>(reader.GetCurrency(0).data.records).count, 105u);
}

// An entry with a name is a new-site event, and one with nullptr is an epoch at the given second.
// Without the event at the top, the first marker keeps the name from the header.
std::string markersFile(bool eventBeforeFirstEpoch) {
  if (eventBeforeFirstEpoch) return rinextest::markersFile({{"FIRST"}, {nullptr, 0}, {nullptr, 30}, {"SECOND"}, {nullptr, 60}});
  return rinextest::markersFile({{nullptr, 0}, {nullptr, 30}, {"SECOND"}, {nullptr, 60}});
}

TEST(RinexRaw, MarkersFromNewSiteEvents) {
  testsupport::TempDir dir;
  const std::string path = dir.write("mark0010.21o", markersFile(false));
  CRinexRaw reader;
  Log log;
  reader.Notifications(&log);
  ASSERT_EQ(reader.Open(path), 0);
  ASSERT_EQ(reader.Read(0), 0) << reader.GetErrorText();
  ASSERT_EQ(reader.NumberOfMarkers(0), 2);
  EXPECT_EQ(std::get<_OBSERVATION_HEADER>(reader.GetCurrency(1).header.record).markerName, "SECOND");
  // An index below zero gives the first marker instead of failing. Its name is the header's, as no
  // event came before its epochs.
  EXPECT_EQ(std::get<_OBSERVATION_HEADER>(reader.GetCurrency(-5).header.record).markerName, "DELFT-16");
  reader.OmitMarker(0);
  // One of two markers is now left out, so the count of those omitted and the count of those
  // remaining are both 1.
  EXPECT_EQ(reader.NumberOfMarkers(2), 1);
  EXPECT_EQ(reader.NumberOfMarkers(1), 1);
  ASSERT_EQ(reader.Scan(1, 0), 0);
  // The omitted marker had two epochs and SECOND has one, so a single call shows that the omission
  // also holds during Scan.
  EXPECT_EQ(log.epochs, 1u);
  EXPECT_EQ(log.markerNames, (std::vector<std::string>{"SECOND"}));

  // Summaries: an event before any epoch names the first marker instead of starting one.
  const std::string early = dir.write("early0010.21o", markersFile(true));
  CRinexRaw summary;
  Log sites;
  summary.Notifications(&sites);
  ASSERT_EQ(summary.Open(early), 0);
  ASSERT_EQ(summary.Read(1), 0);
  // There are two events but no third marker: the first event came before any epoch and merely
  // gave the opening marker its name.
  ASSERT_EQ(summary.NumberOfMarkers(0), 2);
  ASSERT_EQ(summary.Scan(0, 0), 0);
  EXPECT_EQ(sites.markerNames, (std::vector<std::string>{"FIRST", "SECOND"}));
  const auto& first = std::get<_OCCUPATION>(summary.GetCurrency(0).data.records);
  EXPECT_EQ(first.count, 2u);
  // Only epochs up to the next event belong to FIRST, so its last is the one at 30 seconds and not
  // the one at 60.
  EXPECT_EQ(first.last.time, mjd::time(2021, 1, 1, 0, 0, 30.0));
  EXPECT_NE(summary.MarkerCRC(0), summary.MarkerCRC(1));
  // Indices beyond either end give 0, where GetCurrency would fall back to a marker.
  EXPECT_EQ(summary.MarkerCRC(2), 0u);
  EXPECT_EQ(summary.MarkerCRC(-1), 0u);

  // Equal header and summary give equal CRCs.
  CRinexRaw again;
  // The contents are the same but the file name is not, so equal CRCs also show that the name is
  // not part of them.
  ASSERT_EQ(again.Open(dir.write("copy0010.21o", markersFile(true))), 0);
  ASSERT_EQ(again.Read(1), 0);
  ASSERT_EQ(again.Scan(0, 0), 0);
  EXPECT_EQ(again.MarkerCRC(0), summary.MarkerCRC(0));
  EXPECT_EQ(again.MarkerCRC(1), summary.MarkerCRC(1));
}

TEST(RinexRaw, ListenerStopsAndEmptyReader) {
  CRinexRaw reader;
  EXPECT_EQ(reader.NumberOfMarkers(0), 0);
  // Even with nothing read, an index gives back an entry that can be examined; its hasHeader tells
  // that it is empty.
  EXPECT_FALSE(reader.GetCurrency(3).hasHeader);
  EXPECT_EQ(reader.MarkerCRC(0), 0u);
  Log log;
  log.epochResult = 5;
  reader.Notifications(&log);
  ASSERT_EQ(reader.Open(kGnss + "obs/delf0010.21o"), 0);
  ASSERT_EQ(reader.Read(0), 0);
  // The listener's 5 is not passed on. Scan stops after that first epoch and reports 9, which
  // stays as the status.
  EXPECT_EQ(reader.Scan(1, 0), 9);
  EXPECT_EQ(log.epochs, 1u);
  EXPECT_EQ(reader.NumberOfMarkers(0), 0);  // refused while the status is not 0

  CRinexRaw ten;
  Log goesOn;
  goesOn.epochResult = 10;
  ten.Notifications(&goesOn);
  ASSERT_EQ(ten.Open(kGnss + "obs/delf0010.21o"), 0);
  ASSERT_EQ(ten.Read(0), 0);
  // From OnEpoch, 10 lets the scan run through all 105 epochs, whereas the same value from OnSite
  // makes it skip a marker.
  EXPECT_EQ(ten.Scan(1, 0), 0);
  EXPECT_EQ(goesOn.epochs, 105u);
}

// The slots besides reading: names, releases, the compact check, and notifications that go
// through the reader's own virtual slots.
TEST(RinexRaw, NamesReleasesAndNotificationSlots) {
  // No listener is set here. The reader calls its own virtual OnEpoch, so a derived class can step
  // in, and it passes the call on to keep the usual handling.
  struct Counting : CRinexRaw {
    int epochs = 0;
    int OnEpoch(_CURRENCYTABLE* table, unsigned short flags, unsigned long& value) override {
      ++epochs;
      return CRinexRaw::OnEpoch(table, flags, value);
    }
  };
  // Created with new and handed back through Release() at the end, so there is no delete and the
  // pointer must not be used after that call.
  auto* reader = new Counting;
  IRinexRaw& raw = *reader;
  ASSERT_EQ(raw.Open(std::vector<std::string>{kGnss + "nav/cbw10010.21n", kGnss + "met/abvi0010.15m"}), 0);
  EXPECT_EQ(raw.RinexFilename(0), "cbw10010.21n");
  ASSERT_EQ(raw.Open(kGnss + "obs/delf0010.21o"), 0);
  // The same index named the navigation file before; once an observation file is open, it names
  // that one.
  EXPECT_EQ(raw.RinexFilename(0), "delf0010.21o");
  EXPECT_EQ(raw.RinexMeteoFilename(), "abvi0010.15m");
  ASSERT_EQ(raw.Read(0), 0);
  ASSERT_EQ(raw.Scan(1, 0), 0);
  EXPECT_EQ(reader->epochs, 105);
  // Gives up the observations alone; navigation and meteorological data read in the same pass stay
  // available.
  raw.ReleaseObservation();
  EXPECT_FALSE(raw.IsObsDataAvailable());
  EXPECT_TRUE(raw.IsNavDataAvailable());
  EXPECT_TRUE(raw.IsMeteoDataAvailable());
  EXPECT_EQ(raw.IsCnxFormat(kGnss + "crx/delf0010.21d"), 1);
  EXPECT_EQ(raw.IsCnxFormat(kGnss + "obs/delf0010.21o"), 0);
  EXPECT_EQ(raw.IsCnxFormat(""), 0);
  // A file opened and closed before Read is not read.
  ASSERT_EQ(raw.Open(kGnss + "obs/delf0010.21o"), 0);
  EXPECT_EQ(raw.Close(), 0);
  // With nothing left open, Read has no work and still returns 0, so success by itself does not
  // mean that data is there.
  EXPECT_EQ(raw.Read(0), 0);
  EXPECT_FALSE(raw.IsObsDataAvailable());
  raw.Release();
}

TEST(RinexRaw, DamagedDataKeepsTheFirstError) {
  testsupport::TempDir dir;
  std::string text = contents(kGnss + "obs/delf0010.21o");
  const std::size_t value = text.find("126298057.858");
  // The new text is also 13 characters long, so the columns behind it do not move and the x is the
  // only damage. It sits in the very first value, which makes it the first error found.
  text.replace(value, 13, "126298x57.858");
  CRinexRaw reader;
  ASSERT_EQ(reader.Open(dir.write("bad0010.21o", text)), 0);
  EXPECT_EQ(reader.Read(0), 3);
  EXPECT_EQ(reader.GetErrorCode(), 1u);
  EXPECT_EQ(reader.GetErrorText(), "Invalid number found : 126298x57.858");
  EXPECT_FALSE(reader.IsObsDataAvailable());
}

}  // namespace

namespace {

// Holds the counts for a single file. One records field serves all three other kinds, because each
// reader here opens just one file.
struct Counter : IRinexRawNotifications {
  std::size_t epochs = 0, summarised = 0, records = 0, widest = 0;
  bool glonassSeen = false;
  int OnSite(_CURRENCYTABLE* table, unsigned long&) override {
    // Adds up the counts of the markers' summaries, which must come to the same total as the
    // epochs handed over one by one.
    summarised += std::get<_OCCUPATION>(table->data.records).count;
    return 0;
  }
  int OnEpoch(_CURRENCYTABLE* table, unsigned short, unsigned long&) override {
    ++epochs;
    for (const auto& satellite : table->epoch->satellites) {
      widest = std::max(widest, satellite.items.size());
      glonassSeen = glonassSeen || satellite.prn.system == kSystemGlonass;
    }
    return 0;
  }
  int OnNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    records = std::get<std::vector<_NAVIGATION_RECORD>>(table->data.records).size();
    return 0;
  }
  int OnGlonassNavigation(_CURRENCYTABLE* table, unsigned long&) override {
    records = std::get<std::vector<_GLONASS_RECORD>>(table->data.records).size();
    return 0;
  }
  int OnMeteorlocical(_CURRENCYTABLE* table, unsigned long&) override {
    records = std::get<std::vector<_METEOROLOCICAL_RECORD>>(table->data.records).size();
    return 0;
  }
};

TEST(RinexRaw, EveryPublicFileReadsInBothForms) {
  struct Case {
    const char* file;
    std::size_t count;  // epochs or records
    std::size_t types;  // observation types (0 for other kinds)
  };
  const std::vector<Case> cases = {
      {"obs/KOSG0010.95O", 3, 5},   {"obs/aopr0010.17o", 3, 5},    {"obs/delf0010.21o", 105, 7},
      {"obs/npaz3550.21o", 129, 6}, {"obs/rovn0010.21o", 6, 11},   {"nav/amel0010.21g", 6, 0},
      {"nav/cbw10010.21n", 187, 0}, {"nav/dlf10010.21g", 7, 0},    {"nav/ijmu3650.21n", 244, 0},
      {"met/abvi0010.15m", 74, 0},  {"met/cari0010.07m", 3, 0},    {"met/clar0020.00m", 57, 0},
      {"met/gode0030.96m", 46, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CRinexRaw kept;
    Counter all;
    kept.Notifications(&all);
    ASSERT_EQ(kept.Open(kGnss + c.file), 0);
    ASSERT_EQ(kept.Read(0), 0) << kept.GetErrorText();
    ASSERT_EQ(kept.Scan(1, 0), 0);
    CRinexRaw summary;
    Counter sites;
    summary.Notifications(&sites);
    ASSERT_EQ(summary.Open(kGnss + c.file), 0);
    ASSERT_EQ(summary.Read(1), 0) << summary.GetErrorText();
    // With 0 as the first argument no epochs are handed over, so the number has to come from the
    // site calls. The other kinds deliver their records in both forms.
    ASSERT_EQ(summary.Scan(0, 0), 0);
    if (c.types == 0) {
      EXPECT_EQ(all.records, c.count);
      EXPECT_EQ(sites.records, c.count);
    } else {
      EXPECT_EQ(all.epochs, c.count);
      EXPECT_EQ(sites.summarised, c.count);
      // The widest satellite must have as many values as the header has types, for example 11 for
      // rovn0010.21o, which spreads them over three lines.
      EXPECT_EQ(all.widest, c.types);
    }
  }
  // Compact RINEX files are read through their expanded copy: here the observation file.
  const std::pair<const char*, std::size_t> compact[] = {
      {"KOSG0010.95", 3}, {"aopr0010.17", 3}, {"delf0010.21", 105}, {"npaz3550.21", 129}};
  for (const auto& [name, epochs] : compact) {
    SCOPED_TRACE(name);
    // The case of the type letter follows the case of the name: KOSG0010.95 gets D and O, the
    // others d and o. On file systems that tell cases apart, a wrong letter would not be found.
    const bool upper = name[0] == 'K';
    const std::string crx = kGnss + "crx/" + name + (upper ? "D" : "d");
    const std::string copy = platform::fs::processTempFolder() + "/" + name + (upper ? "D" : "d") + ".rco";
    // Writing replaces a copy left by an earlier test. Both read modes below then use the same
    // copy, so reading must leave it in place.
    std::ofstream(copy, std::ios::binary) << contents(kGnss + "obs/" + name + (upper ? "O" : "o"));
    for (int mode : {0, 1}) {
      CRinexRaw reader;
      Counter seen;
      reader.Notifications(&seen);
      ASSERT_EQ(reader.Open(crx), 0);
      EXPECT_EQ(reader.RinexObsFilename(1), std::string(name) + (upper ? "D" : "d") + ".rco");
      ASSERT_EQ(reader.Read(mode), 0) << reader.GetErrorText();
      // Kept epochs need a scan that hands them over, and summaries need only the site calls, so
      // the flag is the opposite of the read mode.
      ASSERT_EQ(reader.Scan(static_cast<unsigned short>(mode == 0 ? 1 : 0), 0), 0);
      EXPECT_EQ(mode == 0 ? seen.epochs : seen.summarised, epochs);
    }
  }

  CRinexRaw rovn;
  Counter counter;
  rovn.Notifications(&counter);
  ASSERT_EQ(rovn.Open(kGnss + "obs/rovn0010.21o"), 0);
  ASSERT_EQ(rovn.Read(0), 0);
  ASSERT_EQ(rovn.Scan(1, 0), 0);
  // Checks that satellites of a mixed file keep their system all the way to the listener, which
  // the counts in the table cannot show.
  EXPECT_TRUE(counter.glonassSeen);
}

}  // namespace
