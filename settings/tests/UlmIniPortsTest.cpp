// Port slots: selection, instruments per slot, port names, mapped instruments.

#include "settings/tests/UlmIniFixture.h"

namespace {

// The port number is read from the slot's Portname, not from the slot: slot 2 with "com12" gives
// 12. Upper or lower case does not matter, a missing name falls back to the slot number 2, and
// "COM" without digits gives 0 and still succeeds. "LPT1" fails and leaves the caller's 77, yet
// the instrument is filled in.
TEST_F(UlmIniTest, SelectedPortIsTheNumberOfTheSlotsPortName) {
  const struct {
    const char* portName;  // Portname2; nullptr: missing
    int result;
    unsigned port;
  } cases[] = {
      {"com12", 1, 12}, {"COM3", 1, 3}, {nullptr, 1, 2}, {"COM123", 1, 123}, {"LPT1", 0, 77}, {"COM", 1, 0},
  };
  for (const auto& c : cases) {
    writeIni(std::string("[COM]\r\nSelected=2\r\nCOM2=Model 6\r\n") +
             (c.portName ? std::string("Portname2=") + c.portName + "\r\n" : std::string()));
    unsigned port = 77;  // the caller's value
    std::string instrument;
    EXPECT_EQ(CUlmIni::GetSelectedPortInstrument(port, instrument), c.result);
    EXPECT_EQ(port, c.port) << (c.portName ? c.portName : "(missing)");
    EXPECT_EQ(instrument, "Model 6");
  }
}

// The three bodies have no selection, selection 0, and a selected slot 2 whose COM2 is missing.
TEST_F(UlmIniTest, SelectedPortNeedsASelectionAndAnInstrument) {
  const char* const bodies[] = {"[COM]\r\nCOM1=Model 6\r\n", "[COM]\r\nSelected=0\r\nCOM1=Model 6\r\n",
                                "[COM]\r\nSelected=2\r\nCOM1=Model 6\r\n"};
  for (const char* body : bodies) {
    writeIni(body);
    unsigned port = 77;
    std::string instrument;
    EXPECT_FALSE(CUlmIni::GetSelectedPortInstrument(port, instrument)) << body;
    EXPECT_EQ(port, 77u);
  }
  // Without a [COM] section SelectPort still stores the slot, and GetSelectedPort needs no
  // instrument on it.
  writeIni();
  ASSERT_TRUE(CUlmIni::SelectPort(4));
  unsigned slot = 0;
  ASSERT_TRUE(CUlmIni::GetSelectedPort(slot));
  EXPECT_EQ(slot, 4u);
}

// A non-empty string passed in is a port name to look up among the Portname values. "COM3" is
// Portname2, so the answer is the value of COM2, Model 6, and not the empty value of the key COM3.
TEST_F(UlmIniTest, InstrumentBySlotOrByPortName) {
  writeIni("[COM]\r\nCOM1=Levra\r\nCOM2=Model 6\r\nCOM3=\r\nPortname1=COM1\r\nPortname2=COM3\r\nPortname3=COM7\r\n");
  const struct {
    unsigned slot;
    const char* in;
    int result;
    const char* out;
  } cases[] = {
      {5, "COM3", 1, "Model 6"},  // the name wins over the slot
      {2, "", 1, "Model 6"},     {1, "", 1, "Levra"}, {0, "", 0, ""},
      {1, "COM9", 0, "COM9"},  // unknown name: nothing read
      {1, "com3", 0, "com3"},  // port names compare exactly
      {3, "", 0, ""},          // empty value
      {4, "", 0, ""},
  };
  for (const auto& c : cases) {
    std::string instrument = c.in;
    EXPECT_EQ(CUlmIni::GetInstrument(c.slot, instrument), c.result) << c.slot << " " << c.in;
    EXPECT_EQ(instrument, c.out) << c.slot << " " << c.in;
  }
  // COM7 is the name of slot 3, so the key written is COM3. COM8 names no slot and is refused,
  // while the overload taking a slot number needs no port name.
  ASSERT_TRUE(CUlmIni::StorePortInstrument(std::string("COM7"), "OstraB/D"));
  EXPECT_EQ(value("COM", "COM3"), "OstraB/D");
  EXPECT_FALSE(CUlmIni::StorePortInstrument(std::string("COM8"), "OstraB/D"));
  ASSERT_TRUE(CUlmIni::StorePortInstrument(4u, "Levra"));
  EXPECT_EQ(value("COM", "COM4"), "Levra");
}

// A missing slot, an empty one and an instrument outside the loaded lists, such as xxx, each end
// the list.
TEST_F(UlmIniTest, MappedInstrumentsEndAtTheFirstGap) {
  const struct {
    const char* body;
    std::vector<std::string> mapped;
  } cases[] = {
      {"[COM]\r\nCOM1=Model 6\r\nCOM3=Levra\r\n", {"Model 6"}},
      {"[COM]\r\nCOM1=Model 6\r\nCOM2=Levra\r\nCOM3=xxx\r\nCOM4=Model 8\r\n", {"Model 6", "Levra"}},
      {"[COM]\r\nCOM1=\r\nCOM2=Levra\r\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    writeIni(c.body);
    std::vector<std::string> mapped;
    ASSERT_TRUE(CUlmIni::GetMappedInstruments(mapped));
    EXPECT_EQ(mapped, c.mapped) << c.body;
  }
  // The series keeps positions instead: slot n is at index n - 1, and gaps and unknown names are
  // empty strings. COM255 lands at index 254 and COM256 is left out.
  writeIni("[COM]\r\nCOM1=Model 6\r\nCOM3=Levra\r\nCOM4=xxx\r\nCOM255=Model 8\r\nCOM256=Vint600/800\r\n");
  std::vector<std::string> series;
  ASSERT_TRUE(CUlmIni::GetMappedSeries(series));
  ASSERT_EQ(series.size(), 255u);
  EXPECT_EQ(series[0], "Model 6");
  EXPECT_EQ(series[1], "");
  EXPECT_EQ(series[2], "Levra");
  EXPECT_EQ(series[3], "");
  EXPECT_EQ(series[254], "Model 8");
  EXPECT_TRUE(CUlmIni::IsMapped("Model 6"));
  // Levra is on slot 3, behind the gap at slot 2, so it does not count as mapped.
  EXPECT_FALSE(CUlmIni::IsMapped("Levra"));
  EXPECT_FALSE(CUlmIni::IsMapped(nullptr));
}

}  // namespace
