/*
 * Gives each new document its title, decoded from GBK, once the base class has accepted it.
 */
#include "road-alignment/app/HalvoDoc.h"

#include "platform/text/qt/QtText.h"
#include "road-alignment/engine/HalvoTexts.h"

namespace halvo {

bool CHalvoDoc::OnNewDocument() {
  if (!Document::OnNewDocument()) return false;
  SetTitle(platform::text::fromGbk(halvoText(kTextDocumentTitle)));
  return true;
}

}  // namespace halvo
