#pragma once
// Manifest lines are formatted by the suite's one printf (platform/text), as qrd-dump's are.

#include "platform/text/CrtFormat.h"

namespace qrdgen {

using platform::text::crtFormat;

}  // namespace qrdgen
