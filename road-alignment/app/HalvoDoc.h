#pragma once
// CHalvoDoc: the empty document; the tables live in the views. A new document takes the
// title "SolvarTerrak".

#include "platform/ui/Document.h"

namespace halvo {

class CHalvoDoc : public platform::ui::Document {
  Q_OBJECT

 public:
  bool OnNewDocument() override;
};

}  // namespace halvo
