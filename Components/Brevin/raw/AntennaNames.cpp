// The antenna tables behind the raw antenna-type records' antenna codes. The model names
// are ours; an antenna name is the maker code, the model filled with blanks to 16
// characters and the radome code, or the maker code and the model when the model is longer.

#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"

#include <array>
#include <cstring>

namespace {

constexpr const char* kMakerCode = "CVX";
constexpr const char* kRadome = "NONE";
constexpr std::size_t kModelField = 16;
constexpr std::size_t kLongestPaddedModel = 13;
// A model text of this many characters is a complete antenna name, taken unchanged.
constexpr std::size_t kCompleteName = 20;

constexpr std::array<const char*, 17> kOlderModels = {
    "QA100", "QA110", "QA120", "QA130", "QA140", "QA150",
    "QA160", "QA170", "QA180", "QA190", "QA200", "QA210",
    "QA220", "QA230", "QA240CHOKERING", "QA250", "QA260"};
constexpr std::array<const char*, 37> kNewerModels = {
    "QA300", "QA310", "QA320", "QA330", "CVXQA340GP      NONE", "QA350",
    "QA360", "QA370", "QA380", "QA390", "QA400CHOKERINGX", "QA410",
    "QA420", "QA430", "QA440", "QA450", "QA460", "QA470",
    "QA480", "QA490", "QA500", "QA510", "QA520", "QA530",
    "QA540", "QA550", "QA560", "QA570", "QA580", "QA590",
    "QA600", "QA610", "QA620", "QA630", "QA640", "QA650",
    "QA660"};

CString antennaName(const char* model) {
  const std::size_t length = std::strlen(model);
  if (length == kCompleteName) return model;
  CString name = CString(kMakerCode) + model;
  if (length > kLongestPaddedModel) return name;
  name.resize(kModelField, ' ');
  return name + kRadome;
}

template <std::size_t N>
int lookUp(const std::array<const char*, N>& table, long code, CString& name) {
  name.clear();
  if (code < 1 || code > static_cast<long>(N)) return 0;
  name = antennaName(table[static_cast<std::size_t>(code - 1)]);
  return 1;
}

}  // namespace

int CQrdRead::GetAntennaByType(long code, CString& name) { return lookUp(kOlderModels, code, name); }

int CQrd4Read::GetAntennaByType(long code, CString& name) { return lookUp(kNewerModels, code, name); }
