/*
 * Keeps open_, the list whose emptiness decides when the program ends. show appends a form and
 * close takes it out; close and entryReturned then both test for the end through endIfDone, which
 * ends by way of exit.
 */
#include "platform/form_host.h"

#include <algorithm>

#include "platform/form.h"

namespace fs {

namespace {

void fill(Form& form, SizeF screen) {
    form.move(0, 0);
    form.setSize(screen.width, screen.height);
}

}  // namespace

void FormHost::show(Form& form, SizeF screen) {
    if (ended_ || form.isOpen()) return;
    if (form.windowState() == WindowState::Maximised) fill(form, screen);
    form.setOpen(true);
    form.requestUnload = [this, &form] { close(form); };
    open_.push_back(&form);
    windows_.openWindow(form);
}

void FormHost::close(Form& form) {
    if (!form.isOpen()) return;
    windows_.closingWindow(form);
    // Marked closed first, so closing it again from its own unload handler returns at once. It
    // stays in open_ until that handler is done, so closing the last other form there does not end
    // the program.
    form.setOpen(false);
    if (form.onUnload) form.onUnload();
    open_.erase(std::remove(open_.begin(), open_.end(), &form), open_.end());
    windows_.closeWindow(form);
    endIfDone();
}

void FormHost::entryReturned() {
    entryReturned_ = true;
    endIfDone();
}

void FormHost::exit() {
    // When an unload handler calls exit, the endIfDone of the surrounding close comes here again
    // and stops.
    if (ended_) return;
    ended_ = true;
    for (Form* f : open_) f->setOpen(false);
    windows_.endLoop();
    open_.clear();
}

void FormHost::forget(Form& form) { open_.erase(std::remove(open_.begin(), open_.end(), &form), open_.end()); }

void FormHost::fitMaximised(SizeF screen) {
    // A copy: a form's size handler may open or close forms.
    for (Form* f : std::vector<Form*>(open_))
        if (f->isOpen() && f->windowState() == WindowState::Maximised) {
            fill(*f, screen);
            windows_.refitWindow(*f);
        }
}

void FormHost::endIfDone() {
    if (entryReturned_ && open_.empty()) exit();
}

}  // namespace fs
