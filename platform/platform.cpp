/*
 * Joins the adapter's services to the form host: the base hands itself to forms_ as its
 * FormWindows, passes on the primary screen's size, and asks forms_.ended() before a box, an exit
 * or a monitor change goes ahead.
 */
#include "platform/platform.h"

#include <algorithm>
#include <cctype>

#include "platform/form.h"

namespace fs {

bool Font::isSymbol() const {
    std::string face = name;
    std::transform(face.begin(), face.end(), face.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return face == "wingdings" || face == "wingdings 2" || face == "wingdings 3" || face == "webdings" || face == "symbol";
}

// The host only stores this reference; the window methods are the adapter's, which is not
// constructed yet.
Platform::Platform() : forms_(*this) {}

BoxAnswer Platform::messageBox(const std::string& text, const std::string& title, MessageBoxStyle style) {
    if (forms_.ended()) return answerThatGoesNoFurther(style.buttons);
    return showMessageBox(frontForm(), text, title, style);
}

Form* Platform::frontForm() const {
    const std::vector<Form*>& open = forms_.openForms();
    return open.empty() ? nullptr : open.back();
}

void Platform::showForm(Form& form) { forms_.show(form, screenSizeTwips()); }

void Platform::closeForm(Form& form) { forms_.close(form); }

void Platform::entryReturned() {
    // Settled first, since the next call may already end the loop when no form is open.
    settle();
    forms_.entryReturned();
}

void Platform::exitProcess() {
    if (forms_.ended()) return;
    settle();
    forms_.exit();
}

void Platform::monitorsChanged() {
    if (forms_.ended()) return;
    forms_.fitMaximised(screenSizeTwips());
    if (onMonitorsChanged) onMonitorsChanged();
}

}  // namespace fs
