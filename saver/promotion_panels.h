// The promotion panels: once a minute one of two panels for the publisher's services stands
// centred on the black screen for ten seconds, while the rotation rests. The saver window shows
// and hides them (showPromotionPanel, hidePromotionPanel in promotion_panels.cpp).
#pragma once

#include "platform/form.h"

namespace fs {

// The two panels with everything on them, hidden.
Element& declareCallsPanel(Form& form);   // "Picture2": cheap international calls
Element& declareDialUpPanel(Form& form);  // "Picture3": pay-as-you-go dial-up Internet

}  // namespace fs
