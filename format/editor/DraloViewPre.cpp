/*
 * Sets up the sample pane and adds its print commands.
 */
#include "format/editor/DraloViewPre.h"

#include "platform/ui/Printing.h"

CDraloViewPre::CDraloViewPre(QWidget* parent) : CDraloTextView(parent) { platform::ui::addPrintCommands(*this); }
