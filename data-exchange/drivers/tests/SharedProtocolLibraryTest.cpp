// The remote-command library is one per process, used by every protocol driver and by the
// level's card: one driver ending its use of it (an operation on the level's card, another
// port's driver closed when its port is refreshed) never leaves an open driver "not
// initialised". Each row opens an OstraE on COM8, does what another driver does, and sends a
// file to the OstraE's card.

#include "LevelInstrument.h"

#include "maker/lkr106/Statuses.h"

#include <filesystem>
#include <functional>

namespace drivers {
namespace {

using testing::LevelDriverTest;
using testing::levelScenario;
using testing::SimulatedInstrument;

nlohmann::json cardOnly(const testsupport::TempDir& card, const testsupport::TempDir& internal) {
  return {{"fileService", {{"card", card.path()}, {"internal", internal.path()}}}};
}

class SharedProtocolLibrary : public LevelDriverTest {
 protected:
  // An OstraE opened on port, its tree built below a node of the port (node).
  std::unique_ptr<COstraE> openOstraE(const std::string& port, TreeItem* node = nullptr) {
    auto driver = std::make_unique<COstraE>(DriverHost{&queue, nullptr, nullptr}, &windows);
    SETTINGS settings;
    settings.baudRate = "38400";
    EXPECT_EQ(driver->Open(port, settings), 1) << port;
    const TreeItem portNode = tree.insertItem(kNoItem, port, -1);
    driver->InsertTree(&tree, portNode);
    if (node != nullptr) *node = portNode;
    return driver;
  }

  testsupport::TempDir ostraCard, ostraInternal, otherCard, otherInternal;
};

struct OtherDriver {
  const char* what;
  // Does what another driver of the process does while the OstraE on COM8 stays open.
  std::function<void()> act;
};

TEST_F(SharedProtocolLibrary, AnotherDriverEndingItsUseLeavesTheOpenDriverWorking) {
  const std::vector<OtherDriver> others = {
      {"the level's card is listed and a file received from it",
       [this] {
         card.write("DATA/JOB1.MDT", "level data\r\n");
         start(levelScenario(card.path(), internal.path()));
         CArvelnew level(host, &dialogs, &windows);
         ASSERT_EQ(build(level), 1);
         const TreeItem file = child(child(level.cardNode(), "DATA"), "JOB1.MDT");
         ASSERT_NE(file, kNoItem);
         ASSERT_EQ(level.Transfer("COM7: Levra 03\\Memory Card\\DATA\\JOB1.MDT", tid::kCardFile, "D:\\",
                                  tid::kDriveRoot, file, 0),
                   1);
         ASSERT_TRUE(finish(level));
         EXPECT_EQ(pc.read("JOB1.MDT"), "level data\r\n");
       }},
      {"another port's OstraE opened and closed (its port refreshed)",
       [this] {
         SimulatedInstrument other(cardOnly(otherCard, otherInternal), "COM9");
         ASSERT_TRUE(other.started());
         std::unique_ptr<COstraE> driver = openOstraE("COM9");
         driver->Close();
       }},
  };
  for (const OtherDriver& other : others) {
    SCOPED_TRACE(other.what);
    SimulatedInstrument ostra(cardOnly(ostraCard, ostraInternal), "COM8");
    ASSERT_TRUE(ostra.started());
    TreeItem port8 = kNoItem;
    std::unique_ptr<COstraE> driver = openOstraE("COM8", &port8);
    other.act();
    if (HasFatalFailure()) return;

    prompt.clear();
    pc.write("SENT.TXT", "sent after the other driver\r\n");
    const TreeItem card = child(port8, "Memory Card");
    ASSERT_EQ(driver->Transfer("D:\\SENT.TXT", tid::kFile, "COM8: OstraE\\Memory Card", tid::kMemoryCard, card, 0), 1)
        << (prompt.shown().empty() ? std::string() : prompt.shown().front().text);
    ASSERT_TRUE(finish(*driver));
    EXPECT_EQ(ostraCard.read("SENT.TXT"), "sent after the other driver\r\n");
    for (const auto& shown : prompt.shown())
      EXPECT_EQ(shown.text.find(lkr106::statusText(lkr106::kNotInitialised)), std::string::npos) << shown.text;
    driver->Close();
    driver.reset();
    if (instrument) instrument->stop();
    instrument.reset();
    tree = MemoryTree();
    std::filesystem::remove(pc.file("SENT.TXT"));
    std::filesystem::remove(ostraCard.file("SENT.TXT"));
  }
}

}  // namespace
}  // namespace drivers
