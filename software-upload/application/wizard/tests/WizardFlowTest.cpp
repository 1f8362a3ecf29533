// The install wizard's pages, slots and page flow without windows.

#include "software-upload/application/wizard/WizardFlow.h"

#include <gtest/gtest.h>

namespace fenlo::wizard {
namespace {

using P = WizardPage;

// Drives the wizard's page flow through WizardFlow alone, with the state the pages share: chosen
// slots, page sequence, file lists and summary lines. The constructor's arguments fix which pages
// exist. Activating the software or system firmware page adjusts the slots, SoftwareNext turns the
// chosen slots into a sequence, and DirectoryNext and Back then walk it, DirectoryNext storing the
// page's files and line on the way.
TEST(WizardFlowTest, PagesPerInstrumentClass) {
  EXPECT_EQ(WizardFlow(true, "OstraF").Pages(),
            (std::vector<P>{P::Choice, P::Krex, P::Sqr, P::Configuration, P::Edm, P::Applications, P::Software,
                            P::SystemFirmware, P::Language, P::Summary}));
  EXPECT_EQ(WizardFlow(true, "OstraE").Pages(),
            (std::vector<P>{P::Choice, P::Krex, P::Configuration, P::Edm, P::Applications, P::Software,
                            P::SystemFirmware, P::Language, P::Summary}));
  EXPECT_EQ(WizardFlow(true, "ostraf").Pages().size(), 9u) << "the class is compared case-sensitively";
  EXPECT_EQ(WizardFlow(false, "RemvoF").Pages(), (std::vector<P>{P::SystemFirmware, P::Summary}));
}

TEST(WizardFlowTest, SoftwareNextVisitsTheChosenPagesInOrder) {
  WizardFlow flow(true, "OstraF");
  EXPECT_EQ(flow.ChoiceNext(false), P::Software);
  flow.SoftwareActivated();
  EXPECT_EQ(flow.SoftwareNext(), P::Software) << "no slot chosen stays";
  // The slots are set as Configuration, EDM, SQR, yet the sequence runs EDM, SQR, Configuration:
  // its order is fixed and does not follow the order of choosing.
  flow.selected[kConfigurationSlot] = 1;
  flow.selected[kEdmSlot] = 1;
  flow.selected[kSqrSlot] = 1;
  EXPECT_EQ(flow.SoftwareNext(), P::Edm);
  EXPECT_EQ(flow.sequence, (std::vector<P>{P::Software, P::Edm, P::Sqr, P::Configuration, P::Summary}));
  EXPECT_EQ(flow.DirectoryNext(P::Edm, "/e", "E.BIN", "EDM (V1.00)"), P::Sqr);
  EXPECT_EQ(flow.DirectoryNext(P::Sqr, "/s", "S.BIN", "SQR (V1.00)"), P::Configuration);
  EXPECT_EQ(flow.Back(P::Configuration), P::Sqr);
  // Going back and choosing again replaces the page's file and line; S.BIN and V1.00 must not
  // appear below.
  EXPECT_EQ(flow.DirectoryNext(P::Sqr, "/s", "S2.BIN", "SQR (V2.00)"), P::Configuration);
  EXPECT_EQ(flow.DirectoryNext(P::Configuration, "/c", "C.CFG", "Configuration: C (V1.00)\r\n"), P::Summary);
  EXPECT_EQ(flow.fileLists[kSqrSlot], "S2.BIN");
  // The configuration text brings its own line break, so the one added after it leaves a blank
  // line.
  EXPECT_EQ(flow.Summary(), "EDM (V1.00)\r\nSQR (V2.00)\r\nConfiguration: C (V1.00)\r\n\r\n");
  EXPECT_TRUE(flow.FinishEnabled());
  EXPECT_EQ(flow.Back(P::Summary), P::Configuration);
  EXPECT_EQ(flow.Back(P::Software), P::Choice);
}

TEST(WizardFlowTest, SystemFirmwareAndSoftwarePagesSteerSlot6) {
  WizardFlow flow(true, "OstraE");
  flow.SystemFirmwareActivated();
  EXPECT_EQ(flow.DirectoryNext(P::SystemFirmware, "/f", "IMG.BIN", "System Software (V1.00)"), P::Summary);
  EXPECT_EQ(flow.sequence, (std::vector<P>{P::SystemFirmware, P::Summary}));
  EXPECT_EQ(flow.Back(P::Summary), P::SystemFirmware);
  EXPECT_EQ(flow.Back(P::SystemFirmware), P::Choice);
  flow.SoftwareActivated();
  EXPECT_EQ(flow.selected[kSystemFirmwareSlot], 0) << "the software page clears slot 6";
  EXPECT_FALSE(flow.FinishEnabled()) << "no slot: Finish cannot be pressed";
  EXPECT_EQ(flow.Summary(), "");

  flow.selected[kEdmSlot] = 1;
  // The line stored by DirectoryNext outlived the clearing of slot 6 and shows again once the slot
  // is chosen.
  flow.SystemFirmwareActivated();
  EXPECT_EQ(flow.Summary(), "System Software (V1.00)\r\n\r\n") << "system firmware comes first";
}

}  // namespace
}  // namespace fenlo::wizard
