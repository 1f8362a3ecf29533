// Whole conversions of generated raw files of both generations into RINEX files.
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr std::uint32_t kAllTypes = TargetFileObservation | TargetFileNavigation | TargetFileMeteo | TargetFileAux;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(RinexConversion, Smoke) {
  testsupport::TempDir dir;
  for (auto generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    const qrdgen::Output raw = rawtest::generated(rawtest::options(generation, 3));
    const std::string source = rawtest::save(dir, generation == qrdgen::Generation::Older ? "a.o00" : "a.m00", raw.bytes);
    std::unique_ptr<CQrd2RinexBase> converter;
    if (generation == qrdgen::Generation::Older) converter = std::make_unique<CQrd2Rinex>();
    else converter = std::make_unique<CQrd42Rinex>();
    converter->put_TargetFileTypes(kAllTypes);
    ASSERT_EQ(converter->AddSourceFile(source), S_OK);
    CConvertedFiles produced;
    const HRESULT result = converter->Convert(dir.path() + "/out", &produced, dir.path() + "/tmp");
    CString error;
    converter->get_Error(&error);
    EXPECT_EQ(result, S_OK) << error;
    std::int32_t count = 0;
    produced.get_Count(&count);
    for (int i = 0; i < count; ++i) {
      CString name;
      produced.get_FileData(i, name, nullptr, nullptr, nullptr, nullptr, nullptr);
      std::printf("== %s\n%s\n", name.c_str(), readText(name).substr(0, 4000).c_str());
    }
  }
}

}  // namespace
