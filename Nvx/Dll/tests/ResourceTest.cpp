/*
 * Tests the library's resource side: where strings come from, how the current resource handle is
 * switched and put back, system message texts, accelerator tables and the default profile name.
 * Resource handles are state shared by the process, so tests that change them set a known handle
 * first or restore it at the end. Strings are looked for in the given module and then along the
 * loaded ones. One test checks that a question reaches the user as a message box and that the
 * clicked answer comes back.
 */
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxResource.h"
#include "NvxTestHostStrings.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/winapi/Accelerators.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <cstring>
#include <vector>

namespace {

using platform::ui::AfxGetResourceHandle;
using platform::ui::AfxSetResourceHandle;

HINSTANCE hostModule() {
  NvxTestHostStrings();
  return platform::ui::resourceModule("NvxTestHost", "/suite/NvxTestHost");
}

// The default profile test expects the title Other, which is the stem of this file path and not
// the module's name.
HINSTANCE otherModule() { return platform::ui::resourceModule("NvxTestOther", "/suite/plug-ins/Other.so"); }

TEST(NvxResourceTest, TheLibraryModuleIsSetAtLoad) {
  HINSTANCE library = NvxGetNvxResourceHandle();
  ASSERT_NE(nullptr, library);
  EXPECT_EQ("Nvx220", library->name());
  EXPECT_NE(std::string::npos, platform::ui::GetModuleFileName(library).find("Nvx220.so"));
}

// The test host made a QApplication and installed no port: the library's questions reach
// the user in message boxes instead of taking answers nobody gave.
TEST(UnansweredQuestion, AHostWithAnApplicationAsksThroughTheQtPromptPort) {
  EXPECT_NE(nullptr, dynamic_cast<platform::ui::QtPromptPort*>(platform::prompt::port()));
  // A question the library asks as its boxes do: a message box the user answers, whose
  // answer (not the question's safe one) comes back.
  QString shown;
  // Neither this starting Cancel nor the question's safe No equals the clicked Yes, so a Yes can
  // only come from the box.
  platform::prompt::Answer answer = platform::prompt::Answer::Cancel;
  const bool asked = testsupport::whileModal<QMessageBox>(
      [&](QMessageBox& box) {
        shown = box.text();
        box.button(QMessageBox::Yes)->click();
      },
      [&] {
        TERRAK_QUESTION(kReplace, "Nvx", "replaceProbe", YesNo, No, Suite);
        answer = platform::prompt::ask(kReplace, "Replace the file?", "Nvx220", platform::prompt::Icon::Question);
      });
  EXPECT_TRUE(asked) << "no message box";
  EXPECT_EQ(shown, QStringLiteral("Replace the file?"));
  EXPECT_EQ(answer, platform::prompt::Answer::Yes);
}

TEST(NvxResourceTest, TheSwitchKeepsOneSlot) {
  HINSTANCE host = hostModule();
  HINSTANCE library = NvxGetNvxResourceHandle();
  HINSTANCE other = otherModule();
  struct Step {
    const char* what;
    HINSTANCE setFirst;   // null: no first switch
    HINSTANCE setSecond;  // null: no second switch
    int restores;
    HINSTANCE expected;
  };
  // A switch saves the handle in force into the one slot. Set(A) saves the host and Set(B)
  // overwrites that with A, so the first restore gives A, the second finds the slot empty and the
  // host is not reached again.
  const Step steps[] = {
      {"Set(A), Restore", library, nullptr, 1, host},
      {"Set(A), Set(B), Restore leaves A", library, other, 1, library},
      {"Set(A), Set(B), Restore, Restore leaves A", library, other, 2, library},
      {"Restore with nothing switched", nullptr, nullptr, 1, host},
  };
  for (const Step& step : steps) {
    AfxSetResourceHandle(host);
    NvxRestoreResourceHandle();  // an empty slot to start from
    // The restore above may have put back a handle left by the previous step, so the host is set
    // once more.
    AfxSetResourceHandle(host);
    if (step.setFirst) NvxSetResourceHandle(step.setFirst);
    if (step.setSecond) NvxSetResourceHandle(step.setSecond);
    for (int i = 0; i < step.restores; ++i) NvxRestoreResourceHandle();
    EXPECT_EQ(step.expected, AfxGetResourceHandle()) << step.what;
  }
  AfxSetResourceHandle(host);
}

TEST(NvxResourceTest, StringsComeFromTheModuleThenAlongTheLoadedOnes) {
  HINSTANCE host = hostModule();
  AfxSetResourceHandle(host);
  std::string text;
  // Both modules hold a text 26000, so the two answers show that the given module is asked first.
  NvxLoadString(NvxGetNvxResourceHandle(), 26000, text);
  EXPECT_EQ("ComCtl33.Dll V%d.%d found.\n\nRequired is version V%d.%d or higher.", text);
  NvxLoadString(host, 26000, text);
  EXPECT_EQ("host text 26000", text);
  NvxLoadString(NvxGetNvxResourceHandle(), 30001, text);
  EXPECT_EQ("host only", text) << "a string the library lacks is sought along the loaded modules";
  // An id found nowhere leaves the caller's string as it was.
  text = "kept";
  NvxLoadString(NvxGetNvxResourceHandle(), 31999, text);
  EXPECT_EQ("kept", text);
  EXPECT_EQ(host, AfxGetResourceHandle()) << "the loader switches back";
}

TEST(NvxResourceTest, SystemMessagesFromTheSystemAndTheNetworkTables) {
  char buffer[260];
  // The answer is the length without the terminating null; the unknown code further down gives 0
  // and an empty buffer.
  EXPECT_EQ(std::strlen("Access is denied."), NvxFormatSystemMessage(5, buffer, sizeof buffer));
  EXPECT_STREQ("Access is denied.", buffer);
  EXPECT_GT(NvxFormatSystemMessage(2250, buffer, sizeof buffer), 0u);
  EXPECT_STREQ("This network connection does not exist.", buffer);
  EXPECT_EQ(0u, NvxFormatSystemMessage(0xDEAD, buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
  // Seven bytes hold six characters and the terminator, so the message is cut to "Access".
  char small[7];
  EXPECT_EQ(6u, NvxFormatSystemMessage(5, small, sizeof small));
  EXPECT_STREQ("Access", small);
  EXPECT_EQ(0u, NvxFormatSystemMessage(5, nullptr, 0));
}

std::vector<ACCEL> entriesOf(HACCEL table) {
  // With no buffer the function answers the number of entries, which sizes the vector for the
  // second call.
  std::vector<ACCEL> entries(static_cast<std::size_t>(platform::ui::CopyAcceleratorTable(table, nullptr, 0)));
  platform::ui::CopyAcceleratorTable(table, entries.data(), static_cast<int>(entries.size()));
  return entries;
}

TEST(NvxResourceTest, AcceleratorsMergeTheLibraryEntryLast) {
  ASSERT_NE(0u, WM_NVX_PROPERTIES);
  for (int own : {0, 1, 3}) {
    std::vector<ACCEL> mine;
    // Ctrl+A, Ctrl+B and so on get commands from 100 up, so the order after merging can be read
    // from the commands.
    for (int i = 0; i < own; ++i) mine.push_back(ACCEL{FVIRTKEY | FCONTROL, static_cast<WORD>('A' + i), static_cast<WORD>(100 + i)});
    HACCEL table = platform::ui::CreateAcceleratorTable(mine.data(), own);
    EXPECT_TRUE(CNvxAcceleratorHelper::AddNvxAccelerators(table));
    const std::vector<ACCEL> merged = entriesOf(table);
    ASSERT_EQ(static_cast<std::size_t>(own + 1), merged.size());
    for (int i = 0; i < own; ++i) EXPECT_EQ(100 + i, merged[static_cast<std::size_t>(i)].cmd);
    EXPECT_EQ(FVIRTKEY | FALT, merged.back().fVirt);
    EXPECT_EQ(VK_RETURN, merged.back().key);
    EXPECT_EQ(LOWORD(WM_NVX_PROPERTIES), merged.back().cmd);
    platform::ui::DestroyAcceleratorTable(table);
  }
  HACCEL first = CNvxAcceleratorHelper::GetNvxAccelerators();
  HACCEL second = CNvxAcceleratorHelper::GetNvxAccelerators();
  // Two calls give two separate tables, and the caller destroys both.
  EXPECT_NE(first, second);
  EXPECT_EQ(1u, entriesOf(first).size());
  platform::ui::DestroyAcceleratorTable(first);
  platform::ui::DestroyAcceleratorTable(second);
}

TEST(NvxResourceTest, TheDefaultProfileBearsTheTitleOfTheModuleInForce) {
  testsupport::ScopedRegistry registry;
  HINSTANCE library = NvxGetNvxResourceHandle();
  NvxSetNvxResourceHandle(otherModule());
  // The empty path makes the library fall back to its default, named after the module in force, so
  // the call is repeated after the module is changed back.
  NvxSetProfilePath("");
  EXPECT_EQ(registry.windowsDir() + "/Other.INI", NvxGetProfilePath());
  NvxSetNvxResourceHandle(library);
  NvxSetProfilePath("");
  EXPECT_EQ(registry.windowsDir() + "/Nvx220.INI", NvxGetProfilePath());
  NvxSetProfilePath("");
}

}  // namespace
