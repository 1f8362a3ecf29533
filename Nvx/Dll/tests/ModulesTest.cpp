/*
 * Loads test component modules at run time and checks how runtime classes are queried, how
 * components are registered and searched for, and how files are judged to be programs or
 * libraries. Each test works on fresh copies of two prebuilt modules in a temporary folder, and an
 * environment variable names a log there whose line count tells how often registration ran.
 * Registered names belong to the process, not to the component object, so a test that needs a
 * first registration uses a file name no other test has registered. Shell commands and system
 * folders are built inside the same temporary folder.
 */
#include "Nvx/Dll/NvxEventChannels.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxRegisterComponent.h"
#include "Nvx/Dll/NvxRuntimeClassQuery.h"

#include "tools/testsupport/TestSupport.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened counts as 0 lines, so a log that was never written reads as "no
// registration ran".
int lines(const std::string& path) {
  std::ifstream in(path);
  int count = 0;
  for (std::string line; std::getline(in, line);) ++count;
  return count;
}

// The test modules copied into a folder of the test's own.
class NvxModulesTest : public ::testing::Test {
 protected:
  // copy_file throws when a module is absent or the copy fails, so a test body never starts with
  // half a folder.
  NvxModulesTest() : log_("NVX_TEST_REGISTER_LOG", dir_.file("registered.log")) {
    std::filesystem::copy_file(TEST_COMPONENT, dir_.file("Shapes.so"));
    std::filesystem::copy_file(FAILING_COMPONENT, dir_.file("Failing.so"));
  }
  // Must stay declared before log_: members are built in declaration order, and the value of log_
  // is made from dir_.
  testsupport::TempDir dir_;
  testsupport::ScopedEnv log_;
};

TEST_F(NvxModulesTest, AnExportedRuntimeClassIsFoundAndMakesObjects) {
  // Both outputs start with leftovers, so the checks below prove that success resets them rather
  // than leaving them alone.
  DWORD error = 99;
  CString text = "old";
  const CRuntimeClass* shape = NvxQueryRuntimeClass(dir_.file("Shapes.so"), "CNvxTestShape", &error, &text);
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(0u, error);
  EXPECT_EQ("", text);
  EXPECT_STREQ("CNvxTestShape", shape->m_lpszClassName);
  EXPECT_TRUE(shape->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  CObject* object = shape->CreateObject();
  ASSERT_NE(nullptr, object);
  EXPECT_EQ(shape, object->GetRuntimeClass());
  // CreateObject hands over ownership, and the destructor runs code from the module, which must
  // therefore still be loaded here.
  delete object;
  EXPECT_EQ(shape, CNvxEvent::QueryNvxEvent(dir_.file("Shapes.so"), "CNvxTestShape"))
      << "event classes are found the same way";
  EXPECT_EQ(nullptr, CNvxEvent::QueryNvxEvent(dir_.file("Shapes.so"), "CNvxTestEvent"));
}

TEST_F(NvxModulesTest, AMissingClassOrModuleAnswersNullWithTheLoadersError) {
  DWORD error = 0;
  CString text;
  EXPECT_EQ(nullptr, NvxQueryRuntimeClass(dir_.file("Shapes.so"), "CNvxTestCircle", &error, &text));
  EXPECT_EQ(kNvxErrorProcedureNotFound, error);
  EXPECT_FALSE(text.empty());
  // RTLD_NOLOAD yields a handle only if the module is already in the process, so this tests
  // without loading. The handle adds a reference, hence the dlclose.
  void* kept = ::dlopen(dir_.file("Shapes.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(nullptr, kept) << "the module stays loaded";
  if (kept) ::dlclose(kept);
  EXPECT_EQ(nullptr, NvxQueryRuntimeClass(dir_.file("None.so"), "CNvxTestShape", &error, &text));
  EXPECT_EQ(kNvxErrorModuleNotFound, error);
  EXPECT_FALSE(text.empty());
  // An empty module name is no loader error: the code left by the call before must be reset to 0.
  EXPECT_EQ(nullptr, NvxQueryRuntimeClass("", "CNvxTestShape", &error, &text));
  EXPECT_EQ(0u, error);
  EXPECT_EQ(nullptr, NvxQueryRuntimeClass(dir_.file("Shapes.so"), "", nullptr, nullptr));
  EXPECT_EQ(nullptr, NvxQueryRuntimeClass(dir_.file("Shapes.so"), "cnvxtestshape", nullptr, nullptr))
      << "class names are case-sensitive";
}

// A bare module name is looked for along the library path by its file-system name, also
// when its GBK bytes hold a 0x5C trail byte (乗) or are no UTF-8 (测量).
TEST_F(NvxModulesTest, BareChineseModuleNamesAreFoundAlongTheLibraryPath) {
  // The trail byte 0x5C is also the ASCII backslash, so code that looks for separators byte by
  // byte would cut the first name in two.
  const struct {
    const char* native;
    const char* gbk;
  } cases[] = {{"\u4E57.so", "\x81\x5C.so"}, {"\u6D4B\u91CF.so", "\xB2\xE2\xC1\xBF.so"}};
  for (const auto& c : cases) {
    std::filesystem::copy_file(dir_.file("Shapes.so"), dir_.file(c.native));
    // The loader reads LD_LIBRARY_PATH when a process starts, so the lookup needs a child process.
    // Single quotes keep the shell from taking the 0x5C byte as an escape, and 2>&1 puts error
    // text into the compared output.
    const std::string command =
        "LD_LIBRARY_PATH='" + dir_.path() + "' " + CLASS_PROBE + " '" + c.gbk + "' CNvxTestShape 2>&1";
    FILE* probe = ::popen(command.c_str(), "r");
    ASSERT_NE(nullptr, probe);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, probe)) output += buffer;
    // pclose gives the wait status, which is 0 only if the child ended normally with exit code 0.
    EXPECT_EQ(0, ::pclose(probe));
    EXPECT_EQ("found\n", output) << c.native;
  }
}

TEST_F(NvxModulesTest, RegistrationRunsOncePerNameAsWritten) {
  CNvxRegisterComponent component;
  component.SetInitialPath(dir_.path().c_str(), FALSE);
  EXPECT_TRUE(component.Register("Shapes.so"));
  // Answers TRUE without running the registration again, which is why the log still has one line.
  EXPECT_TRUE(component.Register("Shapes.so"));
  EXPECT_EQ(1, lines(dir_.file("registered.log"))) << "the second call finds the name registered";
  const CRuntimeClass* shape = CRuntimeClass::FromName("CNvxTestShape");
  ASSERT_NE(nullptr, shape) << "the module's class joined the class table";
  EXPECT_STREQ("CNvxTestShape", shape->m_lpszClassName) << "and its record stays readable once the module is freed";
  // A real copy, not a link, so the loader sees a second module. This needs a file system that
  // keeps the two spellings apart.
  std::filesystem::copy_file(dir_.file("Shapes.so"), dir_.file("SHAPES.so"));
  EXPECT_TRUE(component.Register("SHAPES.so"));
  EXPECT_EQ(2, lines(dir_.file("registered.log"))) << "names compare case-sensitively";
  EXPECT_EQ(0, component.LastFailure());
  EXPECT_FALSE(component.Register(""));
  EXPECT_FALSE(component.Register(nullptr));
}

TEST_F(NvxModulesTest, FailuresAreReportedByTheirCodes) {
  CNvxRegisterComponent component;
  component.SetInitialPath(dir_.path().c_str(), FALSE);
  EXPECT_FALSE(component.Register("Failing.so"));
  EXPECT_EQ(CNvxRegisterComponent::eRegistrationFailed, component.LastFailure());
  // Runs straight after Failing.so on purpose: the code checked next is the one that call left
  // behind.
  EXPECT_FALSE(component.Register("Absent.so"));
  EXPECT_EQ(CNvxRegisterComponent::eRegistrationFailed, component.LastFailure())
      << "not found without searching further leaves the last failure";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // Register opens the file. The file exists but cannot be loaded, which gives eLoadFailed, not
  // eNotFound.
  std::ofstream(dir_.file("Broken.so")) << "no module";
  EXPECT_FALSE(component.Register("Broken.so"));
  EXPECT_EQ(CNvxRegisterComponent::eLoadFailed, component.LastFailure());
  testsupport::ScopedRegistry registry;  // an empty Windows folder: no system32
  // With TRUE the search goes on past the initial path, and the same absent name now sets a code
  // of its own.
  component.SetInitialPath(dir_.path().c_str(), TRUE);
  EXPECT_FALSE(component.Register("Absent.so"));
  EXPECT_EQ(CNvxRegisterComponent::eNotFound, component.LastFailure());
}

// A Windows folder named in GBK bytes gives its system folder by those bytes, and a component
// there is found by that text, also beside its UTF-8 twin; the twin, whose text would name
// the GBK folder, is refused, that folder named.
TEST_F(NvxModulesTest, ASystemFolderNamedInGbkBytesIsFoundByThoseBytes) {
  const std::string gbkData = "\xca\xfd\xbe\xdd";     // 数据 in GBK
  const std::string gbkMeasure = "\xb2\xe2\xc1\xbf";  // 测量 in GBK
  // The std::string casts let the braced list deduce one element type. The folders cover a GBK
  // name alone, a UTF-8 name alone and both side by side.
  for (const std::string& folder : {gbkData, std::string("utf8/数据"), "twin/" + gbkMeasure, std::string("twin/测量")})
    std::filesystem::create_directories(dir_.path() + "/" + folder + "/system32");
  const struct {
    std::string windows;
    std::string system;   // "" where refused
    std::string refusal;  // how the refusal ends
  } cases[] = {
      {dir_.path() + "/" + gbkData, dir_.path() + "/" + gbkData + "/system32", ""},
      {dir_.path() + "/utf8/数据", dir_.path() + "/utf8/" + gbkData + "/system32", ""},
      {dir_.path() + "/twin/" + gbkMeasure, dir_.path() + "/twin/" + gbkMeasure + "/system32", ""},
      {dir_.path() + "/twin/测量", "", "another file, " + platform::fs::shownPathMarked(dir_.path() + "/twin/" + gbkMeasure + "/system32")},
  };
  for (const auto& c : cases) {
    testsupport::ScopedEnv windows("TERRAK_WINDOWS_DIR", c.windows);
    EXPECT_EQ(c.system, CNvxRegisterComponent::SystemDirectory()) << c.windows;
    if (!c.system.empty()) {
      // The copy goes through the name on disk, the lookup through the reported text. In the
      // second case these differ: UTF-8 on disk, GBK in the text.
      std::filesystem::copy_file(dir_.file("Shapes.so"), c.windows + "/system32/Shapes.so");
      EXPECT_TRUE(NvxFileFind(c.system + "\\Shapes.so")) << c.windows;
      continue;
    }
    CNvxRegisterComponent component;
    // The initial folder does not exist, so the search must reach the refused system folder and
    // report that instead of eNotFound.
    component.SetInitialPath((dir_.path() + "/none").c_str(), TRUE);
    EXPECT_FALSE(component.Register("Absent.so"));
    EXPECT_EQ(CNvxRegisterComponent::eNoSystemDirectory, component.LastFailure());
    EXPECT_TRUE(component.LastFailureText().ends_with(c.refusal)) << component.LastFailureText();
  }
}

TEST_F(NvxModulesTest, RelativeCandidatesAreNeverLoaded) {
  // A name of its own: the registered names are the process's.
  std::filesystem::copy_file(dir_.file("Shapes.so"), dir_.file("Relative.so"));
  // The current folder is process-wide. Only EXPECT checks stand before it is restored, since a
  // failing ASSERT would return early and leave later tests in a deleted folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  testsupport::ScopedRegistry registry;
  CNvxRegisterComponent component;
  component.SetInitialPath(nullptr, FALSE);
  EXPECT_FALSE(component.Register("Relative.so")) << "an empty initial path names the current folder";
  component.SetInitialPath(".", FALSE);
  EXPECT_FALSE(component.Register("Relative.so"));
  component.SetInitialPath(nullptr, TRUE);
  EXPECT_FALSE(component.Register("Relative.so"));
  std::filesystem::current_path(previous);
  EXPECT_EQ(0, lines(dir_.file("registered.log")));
  // The system folder of the Windows folder is searched last.
  std::filesystem::create_directories(registry.windowsDir() + "/system32");
  std::filesystem::copy_file(dir_.file("Shapes.so"), registry.windowsDir() + "/system32/Sys.so");
  // The initial path is still empty, so only the system folder can supply Sys.so.
  EXPECT_TRUE(component.Register("Sys.so"));
  EXPECT_EQ(1, lines(dir_.file("registered.log")));
}

TEST_F(NvxModulesTest, ProgramsAndLibrariesAreJudgedByTheirHeaders) {
  std::filesystem::copy_file(dir_.file("Shapes.so"), dir_.file("lib.DLL"));
  std::filesystem::copy_file(MOVE_PROBE, dir_.file("prog.EXE"));
  // A minimal PE image: the four bytes at 0x3C hold the offset of the PE signature, here 0x80. The
  // flags lie 22 bytes further, after the 4-byte signature and 18 bytes of file header, low byte
  // first.
  std::string pe(0x200, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[0x3C] = static_cast<char>(0x80);
  // The explicit length 4 keeps the two zero bytes, which a plain C string would lose.
  pe.replace(0x80, 4, std::string("PE\0\0", 4));
  pe[0x80 + 22] = 0x02;  // executable image
  std::ofstream(dir_.file("win.EXE"), std::ios::binary) << pe;
  pe[0x80 + 23] = 0x20;  // and a DLL
  std::ofstream(dir_.file("win.DLL"), std::ios::binary) << pe;
  std::ofstream(dir_.file("dos.EXE"), std::ios::binary) << "MZ";
  // The literal is split because E is a hex digit and would be read as part of \x7f. Six bytes end
  // before the field that gives the ELF file type, so neither answer is yes.
  std::ofstream(dir_.file("elf.EXE"), std::ios::binary) << std::string("\x7f" "ELF\x02\x01", 6);
  std::ofstream(dir_.file("script.EXE")) << "#!/bin/sh\necho run\n";
  // Opening a FIFO for reading blocks until a writer comes, so a judge that opened it blindly
  // would hang this test.
  ASSERT_EQ(0, ::mkfifo(dir_.file("fifo.EXE").c_str(), 0600));
  struct Case {
    const char* name;
    int exe;
    int dll;
  };
  const Case cases[] = {
      {"lib.DLL", FALSE, TRUE},  {"prog.EXE", TRUE, FALSE},    {"win.EXE", TRUE, FALSE},
      {"win.DLL", FALSE, TRUE},  {"dos.EXE", TRUE, FALSE},     {"elf.EXE", FALSE, FALSE},
      {"script.EXE", FALSE, FALSE}, {"fifo.EXE", FALSE, FALSE},
  };
  for (const Case& c : cases) {
    // Each call gets its own copy, since the functions rewrite their argument.
    CString exe = dir_.file(c.name), dll = dir_.file(c.name);
    EXPECT_EQ(c.exe, NvxFileIsEXE(exe)) << c.name;
    EXPECT_EQ(c.dll, NvxFileIsDLL(dll)) << c.name;
  }
  CString relative = "tools/prog";
  EXPECT_FALSE(NvxFileIsEXE(relative));
  EXPECT_EQ("tools\\prog.EXE", relative) << "the argument is rewritten even when the answer is no";
  // Both win.EXE and win.DLL exist; the program is the one expected back.
  CString either = dir_.file("win");
  EXPECT_TRUE(NvxFileIsExecutable(either));
  CString expected = dir_.file("win.EXE");
  std::replace(expected.begin(), expected.end(), '/', '\\');
  EXPECT_EQ(expected, either) << "the rewritten copy that succeeded is stored back";
  CString neither = dir_.file("script");
  EXPECT_FALSE(NvxFileIsExecutable(neither));
  EXPECT_EQ(dir_.file("script"), neither) << "untouched when neither test succeeds";
}

}  // namespace
