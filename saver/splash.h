// The splash: a grey panel in the middle of the screen for the first seconds, naming the saver,
// its version, its publisher and its credits. The splash timer ends it (at 1500 and 3000 ms; the
// arming timer stops that timer at 3600 ms), so the start shows two messages.
#pragma once

#include <string>

#include "platform/form.h"

namespace fs {

class Splash final {
public:
    // Declares the panel and its four labels on `form`, shown, their texts empty.
    explicit Splash(Form& form);
    Splash(const Splash&) = delete;
    Splash& operator=(const Splash&) = delete;

    // The identity texts, written when the window loads.
    void writeTexts();
    // The splash goes for good.
    void end();

    Element& panel;      // "Picture1"
    Element& presenter;  // "Label5": the publisher presents...
    Element& title;      // "Label3": the saver's name
    Element& version;    // "Label4"
    Element& credits;    // "Label10"
};

// The credits line of the splash.
std::string creditsLine();

}  // namespace fs
