/*
 * Joins the writer families of this test program into one list, in the order named, for the tests
 * to walk.
 */
#include "tests/safe-replacement/Writer.h"

namespace safereplacement {

std::vector<Writer> writersUnderTest() {
  std::vector<Writer> all;
  for (auto family :
       {platformWriters, dataExchangeWriters, officeDatabaseWriters, gnssWriters, stateAndReportWriters,
        softwareUploadWriters, formatWriters, fileLayerWriters})
    for (Writer& writer : family()) all.push_back(std::move(writer));
  return all;
}

}  // namespace safereplacement
