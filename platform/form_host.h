// The forms a program has open and when the program is over, kept once for every adapter: the
// program ends when its entry routine has returned and no form is open any more, or at once
// when it exits. A maximised form takes the primary screen's size when shown and when the
// monitors change.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace fs {

class Form;

// What an adapter does for the host: mirror a form as a window, and stop its loop.
class FormWindows {
public:
    virtual ~FormWindows() = default;
    // The form is open: mirror it and start its timers.
    virtual void openWindow(Form& form) = 0;
    // The form is about to close, before it is marked closed and its unload handler runs.
    virtual void closingWindow(Form& form) { (void)form; }
    // After the unload handler: take the window down.
    virtual void closeWindow(Form& form) = 0;
    // The monitors changed and a maximised form took the primary screen's size again: its
    // window goes to the primary screen, at the form's size.
    virtual void refitWindow(Form& form) { (void)form; }
    // The program is over: no further event is handled.
    virtual void endLoop() = 0;
};

class FormHost {
public:
    explicit FormHost(FormWindows& windows) : windows_(windows) {}
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    // Opens a form (ignored once the program ended, or when it is open already). A maximised
    // form first takes `screen`, the primary screen's size in twips.
    void show(Form& form, SizeF screen);
    // Closes an open form: its unload handler runs, its window goes, and the program ends if
    // that was the last form after the entry routine returned.
    void close(Form& form);
    // The entry routine has returned: the program ends when no form is open.
    void entryReturned();
    // The program ends at once: every open form is closed without its unload handler.
    void exit();
    // The form is being destroyed while open: it is dropped. The program does not end on that
    // account; only closing a form or the entry's return ends it.
    void forget(Form& form);
    // The monitors changed: every open maximised form takes the new primary size, and its
    // window is placed again.
    void fitMaximised(SizeF screen);

    bool ended() const { return ended_; }
    bool entryHasReturned() const { return entryReturned_; }
    // In the order shown.
    const std::vector<Form*>& openForms() const { return open_; }

private:
    void endIfDone();

    FormWindows& windows_;
    std::vector<Form*> open_;
    bool entryReturned_ = false;
    bool ended_ = false;
};

}  // namespace fs
