// An installer's view of the library: loaded by file name, entry points found by their plain
// names, nothing else of the suite linked.

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <dlfcn.h>

namespace {

using InstallInstrumentsByClassFn = int (*)(const char*);
using GetClassCountFn = int (*)();
using GetClassFn = int (*)(unsigned, const char**);
using AddToolGroupFn = int (*)(const char*, const char*);
using AddUserToolFn = int (*)(const char*, const char*, const char*, const char*);
using GetToolCountFn = int (*)(const char*);

// Loads the library at run time against a temporary suite folder and registry. Both are members,
// so they still exist when TearDown unloads the library.
class InstallerEntryPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry has to exist first, because its directory is where HKLM.reg is written below.
    // The hive in turn is complete before dlopen, so even code run while loading finds the paths.
    registry_.emplace();
    suite_.write("Global/ulm.ini",
                 "[FileHeader]\r\nType=ULM_INI\r\n"
                 "[INSTRUMENT_CLASSES]\r\nList=OstraB/D,Levra\r\n"
                 "[INSTRUMENTS_OstraB/D]\r\nList=Model 6,Model 8\r\n"
                 "[INSTRUMENTS_Levra]\r\nList=Levra\r\n"
                 "[INSTRUMENTS_IN_USE]\r\nList=Levra\r\n");
    // The hive as an installer's .reg file would leave it.
    std::ofstream(registry_->registryDir() + "/HKLM.reg")
        << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Terrak\\Gradia]\r\n\"ApplicationPath\"=\"" << suite_.path()
        << "\"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Terrak\\Shared]\r\n\"Path\"=\"" << suite_.path() << "/Shared\"\r\n";
    // RTLD_NOW makes an unresolved symbol fail here instead of at the first call. RTLD_LOCAL keeps
    // the library's names out of the global scope, so they are reached through this handle.
    library_ = ::dlopen(ULMO_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << ::dlerror();
  }

  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the handle is still null.
    if (library_ != nullptr) ::dlclose(library_);
  }

  template <typename Fn>
  Fn entry(const char* name) {
    void* symbol = ::dlsym(library_, name);
    // A function that returns a value cannot use ASSERT, so a missing name is only recorded here
    // and a null pointer returned. The caller has to check it before calling.
    EXPECT_NE(symbol, nullptr) << name << ": " << ::dlerror();
    return reinterpret_cast<Fn>(symbol);
  }

  testsupport::TempDir suite_;
  std::optional<testsupport::ScopedRegistry> registry_;
  void* library_ = nullptr;
};

TEST_F(InstallerEntryPoints, AddsAToolOnceAndInstallsAClass) {
  const auto addToolGroup = entry<AddToolGroupFn>("AddToolGroup");
  const auto addUserTool = entry<AddUserToolFn>("AddUserTool");
  const auto getToolCount = entry<GetToolCountFn>("GetToolCount");
  const auto install = entry<InstallInstrumentsByClassFn>("InstallInstrumentsByClass");
  const auto getClassCount = entry<GetClassCountFn>("GetClassCount");
  const auto getClass = entry<GetClassFn>("GetClass");
  ASSERT_TRUE(addToolGroup && addUserTool && getToolCount && install && getClassCount && getClass);

  EXPECT_EQ(getClassCount(), 0) << "nothing is loaded before an initialising call";
  EXPECT_EQ(addToolGroup("GNSS", "GNSS tools"), 1);
  EXPECT_EQ(addUserTool("GNSS", "Converter", "/opt/terrak/conv", "conv"), 1);
  // Adding the same tool again still reports success but stores nothing new: the count stays 1 and
  // ulm.ini gets no Name2.
  EXPECT_EQ(addUserTool("GNSS", "Converter", "/opt/terrak/conv", "conv"), 1);
  EXPECT_EQ(getToolCount("GNSS"), 1);

  EXPECT_EQ(install("OstraB/D"), 1);
  // The count comes from INSTRUMENT_CLASSES, which lists two classes, and not from the one class
  // just installed.
  ASSERT_EQ(getClassCount(), 2);
  const char* name = nullptr;
  ASSERT_EQ(getClass(0, &name), 1);
  EXPECT_STREQ(name, "OstraB/D");
  ASSERT_EQ(getClass(1, &name), 1);
  EXPECT_STREQ(name, "Levra");
  // With two classes the valid indexes are 0 and 1. Index 2 returns 0 and also clears the pointer,
  // which still held "Levra" from the call before.
  EXPECT_EQ(getClass(2, &name), 0);
  EXPECT_EQ(name, nullptr);

  const std::string ini = suite_.read("Global/ulm.ini");
  // Installing a class appends each of its instruments after those already in use, so Levra stays
  // first.
  EXPECT_NE(ini.find("List=Levra,Model 6,Model 8"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Name1=Converter"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Name2="), std::string::npos) << ini;
}

}  // namespace
