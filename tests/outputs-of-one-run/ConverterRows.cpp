#include "tests/outputs-of-one-run/Row.h"

namespace outputsofonerun {

std::vector<Row> rowsUnderTest() { return lomraRows(); }

}  // namespace outputsofonerun
