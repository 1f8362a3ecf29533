/*
 * Builds a text from the first 260 bytes of what(), showing nothing.
 */
#include "codelist/library/model/CLObject.h"

void CCLObject::OnException(const std::exception& error) {
  std::string text = "The data file could not be opened because of this error: ";
  text += std::string(error.what()).substr(0, 260);
  (void)text;
}
