// The ATK objects of the stand-in's windows: the application at the root, a
// window object for each shown top-level window, and one for each control, made
// when first asked for and dropped when the window goes.
#ifndef KELD_GUI_ATK_ATKNODES_H
#define KELD_GUI_ATK_ATKNODES_H

#include "platform/gui/standin/AccessibilityBridge.h"

#include <atk/atk.h>

namespace keld::atk {

// The host of this process; set before any object is made.
void SetHost(const KeldAccessibilityHost* host);
const KeldAccessibilityHost& Host();

AtkObject* Root();
// The object of a node (made on first use; the registry keeps the reference).
AtkObject* ObjectOf(KeldAccessibleNode node);
// The object of a node if there is one already.
AtkObject* ExistingObjectOf(KeldAccessibleNode node);
// The node is gone: its object says so and is let go.
void Forget(KeldAccessibleNode node);

}  // namespace keld::atk

#endif
