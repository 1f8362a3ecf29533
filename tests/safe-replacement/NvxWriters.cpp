/*
 * Makes the library writers the whole list of writers under test.
 */
#include "tests/safe-replacement/Writer.h"

namespace safereplacement {

std::vector<Writer> writersUnderTest() { return libraryWriters(); }

}  // namespace safereplacement
