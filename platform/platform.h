// The port: everything only an operating system or a toolkit can do for the portable code.
// Adapters (sim/, qt/, win32/) derive from Platform and implement the system's services and
// their windows; the rules they would otherwise each write (which forms are open, when the
// program ends, a maximised form's size, what follows a monitor change, the owner of a box)
// are the base's. Nothing outside platform/ names a toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/form_host.h"
#include "platform/geometry.h"
#include "platform/regional_forms.h"
#include "platform/seam_values.h"

namespace fs {

class Form;

struct LocalDateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Font of a text element: name, size in points, weight and underline.
struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool underline = false;
    bool operator==(const Font& o) const {
        return name == o.name && size == o.size && bold == o.bold && underline == o.underline;
    }
    // A symbol face (Wingdings, Webdings, Symbol, Wingdings 2 and 3, regardless of case): its
    // byte codes name its glyphs, not the code page's letters.
    bool isSymbol() const;
};

// Measures text as the adapter draws it, so autosized labels read real widths.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size in twips of `text` (Windows-1252 bytes, CR LF line breaks) drawn in `font` on one
    // line per text line, without wrapping.
    virtual SizeF measureText(const Font& font, const std::string& text) = 0;
    // The width measureText gives, where it is below `enough`. Where it is not, any width from
    // `enough` up to it: an adapter need not lay a long text out whole to know it is too wide.
    virtual double measureWidth(const Font& font, const std::string& text, double enough) {
        (void)enough;
        return measureText(font, text).width;
    }
    // Fonts the caller will measure and draw from now on, told while nothing waits on them: an
    // adapter whose font system is slow to find a font may find them then. Changes no measure.
    virtual void prepareFonts(const std::vector<Font>& fonts) { (void)fonts; }
};

// What came of starting a program.
struct ProgramStart {
    std::int64_t process = 0;  // its process id; 0 when it did not start
    bool declined = false;     // it asked for the user's consent (elevation), and the user refused
};

class Platform : public TextMeasurer, protected FormWindows {
public:
    Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The width and height of the primary screen in twips.
    virtual SizeF screenSizeTwips() = 0;

    // Every monitor's rectangle in twips on the virtual desktop, the primary one first.
    virtual std::vector<RectF> monitorsTwips() {
        const SizeF primary = screenSizeTwips();
        return {RectF{0, 0, primary.width, primary.height}};
    }

    // Set by the portable code; told when a monitor was added, removed, moved or resized, after
    // every maximised form has taken the primary screen's new size.
    std::function<void()> onMonitorsChanged;

    // Shows a modal message box, owned by the form in front, and returns the button pressed.
    // Once the program is over no box shows: it answers what goes no further.
    BoxAnswer messageBox(const std::string& text, const std::string& title, MessageBoxStyle style);

    // Opens an address through the system shell on behalf of `owner`. Failures are silent.
    virtual void shellOpen(const Form* owner, const std::string& address) = 0;

    // Starts the program at `path` (a full path, never split at blanks) in a normal window,
    // without arguments and without waiting: its process, or why there is none. A prompt it
    // brings up is owned by the form in front.
    virtual ProgramStart startProgram(const std::string& path) = 0;

    // ShowCursor(true/false): one call raises or lowers the system's display count.
    virtual void showCursor(bool show) = 0;

    // True when a top-level window of any program bears this caption (`sameCaption`:
    // regardless of case).
    virtual bool topLevelWindowExists(const std::string& caption) = 0;

    // Takes the lock named `name` for this user's session, held until the process ends. True
    // when this program holds it now (taken, or held already, or no lock can be made here);
    // false when another running program holds it.
    virtual bool takeInstanceLock(const std::string& name) = 0;

    virtual LocalDateTime now() = 0;
    // The user's regional short date and time forms, read afresh at each call.
    virtual ShortDateForm shortDateForm() = 0;
    virtual ShortTimeForm shortTimeForm() = 0;

    // The folder of the running program, without a trailing separator.
    virtual std::string programFolder() = 0;

    // The folder that holds this user's own settings files, without a trailing separator; it
    // need not exist yet. Empty when the platform knows no such folder for this user.
    virtual std::string userSettingsFolder() { return {}; }

    // Size in twips of the image a picture names (the program's own file name); 0 by 0 when there is
    // no such image.
    virtual SizeF imageSizeTwips(const std::string& image) = 0;

    // Shows a form (modeless) and starts its timers; a maximised form first takes the primary
    // screen's size. Ignored once the program is over.
    void showForm(Form& form);
    // Closes an open form: its unload handler runs, its window goes, and the program ends if it
    // was the last form after the entry routine returned.
    void closeForm(Form& form);
    // The entry routine has returned; the program ends when no form is open.
    void entryReturned();
    // Ends the program at once: every open form closes without its unload handler and no
    // further event is handled. On the simulated platform the call returns, so the caller
    // returns straight after it.
    void exitProcess();

    // The program is over.
    bool ended() const { return forms_.ended(); }
    // The open forms, in the order shown.
    const std::vector<Form*>& openForms() const { return forms_.openForms(); }
    // The form in front, which owns boxes and prompts: the last one shown that is still open.
    Form* frontForm() const;

protected:
    // The adapter's own box: owned by `owner`'s window (none when nullptr), never shown once
    // the program is over.
    virtual BoxAnswer showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                                     MessageBoxStyle style) = 0;
    // The monitors changed (an adapter calls it between events, once a burst of the system's
    // reports is over): maximised forms take the primary screen again, then the portable code
    // hears of it.
    void monitorsChanged();
    // Before the program may end (its entry returned, or it exits): what the adapter shows is
    // brought up to date. The simulated platform records the handler's turn here.
    virtual void settle() {}
    // A form went away while open: it is dropped without closing, and the program does not end
    // on that account.
    void forgetForm(Form& form) { forms_.forget(form); }

private:
    FormHost forms_;
};

}  // namespace fs
