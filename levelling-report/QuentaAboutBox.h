#pragma once
// Quenta's about box ("关于 Quenta"): the program's icon, its version and an OK button "确定",
// over the given window. It asks nothing and tells nothing that goes wrong, so it is the
// program's own small window rather than a message of platform/prompt (whose boxes show no
// program icon).

class QWidget;

namespace quenta {

void showAboutBox(QWidget* over);

}  // namespace quenta
