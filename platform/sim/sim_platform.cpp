/*
 * Plays a desktop without a screen: time is a counter that runUntil moves on to the next due timer
 * or scripted action, and what a person would see comes out as JSON events through record.
 * openWindow starts observing a form and schedules its timers. Visibility changes gather in
 * turnVisibility_ during a turn, and endTurn, called after each timer or action, turns their net
 * effect into events. Timers and actions take numbers from the same seq_ counter, which settles
 * the order within each kind when times are equal.
 */
#include "platform/sim/sim_platform.h"

#include "platform/captions.h"
#include "platform/win32_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs::sim {

namespace {

const std::int64_t kMsPerDay = 86400000;

}  // namespace

// Counts in years that begin on 1 March, so a leap day comes last and does not shift the months.
// For 1 January 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 -
// 719468 is 0.
std::int64_t toEpochMs(const LocalDateTime& t) {
    // Days since 1970-01-01.
    int y = t.year - (t.month <= 2);
    // Division truncates towards zero, so negative years are shifted first: -1 becomes -400 / 400
    // = -1, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0 to February as 11, and (153 * m + 2) / 5 is the number of days
    // before month m: 31 for April, 61 for May.
    const std::int64_t doy = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 1 March of year 0 and 1 January
    // 1970.
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * kMsPerDay + ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.millisecond;
}

// The inverse of toEpochMs, through the same March-based years and 400-year eras.
LocalDateTime fromEpochMs(std::int64_t ms) {
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // For a time before 1970 the remainder is negative: -1 ms gives day 0 and rest -1, turned here
    // into day -1 and 86399999, the last millisecond of 31 December 1969.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term is for the final day of an
    // era: for doe 146096 the sum is 145999 and gives year 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get one year back.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600000);
    t.minute = static_cast<int>(rest / 60000 % 60);
    t.second = static_cast<int>(rest / 1000 % 60);
    t.millisecond = static_cast<int>(rest % 1000);
    return t;
}

// Each character is equally wide and each line equally high, so sizes do not depend on installed
// fonts. "ab", a line break and "c" at size 8, not bold, are 2 * 80 = 160 wide and 2 * 192 = 384
// high. Empty text is still one line high.
SizeF simTextSize(const Font& font, const std::string& text) {
    std::size_t lines = 1, longest = 0, current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A carriage return with a line feed is one break, not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else {
            ++current;
        }
    }
    // The last line has no break after it to enter it in the maximum.
    longest = std::max(longest, current);
    const double charWidth = font.size * (font.bold ? 11.0 : 10.0);
    return SizeF{static_cast<double>(longest) * charWidth, static_cast<double>(lines) * font.size * 24.0};
}

SimPlatform::SimPlatform(SimConfig config) : config_(std::move(config)) {
    // Reads the member, as the parameter has been moved from by now.
    startMs_ = toEpochMs(config_.start);
}

SizeF pngSizeTwips(const std::string& path) {
    // The signature, then the IHDR chunk: its length and name, then width and height, each four
    // bytes, most significant first.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    unsigned char head[24] = {};
    // A file that is missing or shorter than 24 bytes has size zero, as has one that is no PNG.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return SizeF{0, 0};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, head) || !std::equal(head + 12, head + 16, "IHDR")) return SizeF{0, 0};
    auto number = [&](int at) {
        // Widened before the shift, so that a first byte of 0x80 or more does not run into the
        // sign of an int.
        return static_cast<double>((std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
                                   (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]});
    };
    constexpr double kTwipsPerPixel = 15;  // 1440 twips an inch at 96 pixels an inch
    // Width starts at byte 16 and height at byte 20; an image 32 pixels wide gives 480 twips.
    return SizeF{number(16) * kTwipsPerPixel, number(20) * kTwipsPerPixel};
}

SimPlatform::~SimPlatform() {
    // Forms still open may outlive this object and must not notify it afterwards.
    for (Form* f : openForms()) f->removeObserver(this);
}

std::vector<RectF> SimPlatform::monitorsTwips() {
    // The primary monitor comes first, at the origin; the others bring their own positions.
    std::vector<RectF> monitors{RectF{0, 0, config_.screen.width, config_.screen.height}};
    monitors.insert(monitors.end(), config_.otherMonitors.begin(), config_.otherMonitors.end());
    return monitors;
}

SizeF SimPlatform::measureText(const Font& font, const std::string& text) { return simTextSize(font, text); }

// Since Json keeps members in the order they were set, an event begins with its time and kind.
Json SimPlatform::stamp(const char* kind) const {
    Json j = Json::object();
    j.set("t", static_cast<long long>(elapsed_)).set("kind", kind);
    return j;
}

void SimPlatform::record(Json event) {
    // An event handed on is not kept: a run of any length then holds no more than one.
    if (onEvent) onEvent(event);
    else events_.push_back(std::move(event));
}

BoxAnswer SimPlatform::showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                                      MessageBoxStyle style) {
    lastBoxOwner_ = owner;
    // Nobody scripted: the person takes the answer that goes no further.
    BoxAnswer answer = answerThatGoesNoFurther(style.buttons);
    // Each box uses up one scripted answer, in order, until none is left.
    if (!config_.answers.empty()) {
        answer = config_.answers.front();
        config_.answers.pop_front();
    }
    record(stamp("messagebox")
               .set("style", static_cast<int>(win32MessageBoxFlags(style)))
               .set("title", title)
               .set("text", text)
               .set("answer", win32AnswerCode(answer)));
    return answer;
}

void SimPlatform::shellOpen(const Form* owner, const std::string& address) {
    lastShellOwner_ = owner;
    record(stamp("open").set("address", address));
}

// Looks the file up and does not run it. Declining counts only for a file that exists, so a
// missing path is recorded as not started, without a "declined" member. With the error code passed
// in, a failed lookup reads as not found instead of throwing.
ProgramStart SimPlatform::startProgram(const std::string& path) {
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(std::filesystem::path(path), ec);
    const bool declined = found && config_.declineConsent;
    Json event = stamp("start").set("path", path).set("started", found && !declined);
    if (declined) event.set("declined", true);
    record(event);
    if (declined) return ProgramStart{0, true};
    return ProgramStart{found ? 4242 : 0, false};
}

void SimPlatform::showCursor(bool show) {
    // Hides and shows add up in the count, while the event holds what this call asked for.
    cursorCount_ += show ? 1 : -1;
    record(stamp("cursor").set("visible", show));
}

bool SimPlatform::topLevelWindowExists(const std::string& caption) {
    for (const std::string& other : config_.windows)
        if (sameCaption(other, caption)) return true;
    for (Form* f : openForms())
        if (sameCaption(f->caption(), caption)) return true;
    return false;
}

bool SimPlatform::takeInstanceLock(const std::string& name) {
    // A lock held elsewhere is refused even if this program took the same name before.
    if (std::find(locksElsewhere_.begin(), locksElsewhere_.end(), name) != locksElsewhere_.end()) return false;
    // Taking a lock already held succeeds again and is listed only once.
    if (std::find(locksHeld_.begin(), locksHeld_.end(), name) == locksHeld_.end()) locksHeld_.push_back(name);
    return true;
}

void SimPlatform::setLockHeldElsewhere(const std::string& name, bool held) {
    // Removed first in either case, so a name stands in the list at most once and a single release
    // frees it.
    locksElsewhere_.erase(std::remove(locksElsewhere_.begin(), locksElsewhere_.end(), name), locksElsewhere_.end());
    if (held) locksElsewhere_.push_back(name);
}

void SimPlatform::setWindowExists(const std::string& caption, bool exists) {
    auto& w = config_.windows;
    w.erase(std::remove(w.begin(), w.end(), caption), w.end());
    if (exists) w.push_back(caption);
}

// Observers go first, so that later changes to forms still open neither schedule timers nor add to
// the record after the exit event.
void SimPlatform::endLoop() {
    for (Form* f : openForms()) f->removeObserver(this);
    due_.clear();
    record(stamp("exit"));
}

LocalDateTime SimPlatform::now() { return fromEpochMs(startMs_ + elapsed_); }

SizeF SimPlatform::imageSizeTwips(const std::string& image) {
    if (image.empty()) return SizeF{0, 0};
    return pngSizeTwips(config_.imagesFolder + "/" + image + ".png");
}

void SimPlatform::openWindow(Form& form) {
    form.addObserver(this);
    // Timers already running sent their notice before this object was observing, so each is
    // scheduled here.
    for (const auto& t : form.timers()) timerChanged(*t);
    record(stamp("window").set("name", form.name()).set("caption", form.caption()).set("event", "shown"));
}

void SimPlatform::changeMonitors(SizeF primary, std::vector<RectF> others) {
    // The new layout is in place before the forms are told, so monitorsTwips already gives it
    // while they react; endTurn then records what they showed or hid.
    config_.screen = primary;
    config_.otherMonitors = std::move(others);
    monitorsChanged();
    endTurn();
}

// What became visible before the close is recorded before the form is marked closed.
void SimPlatform::closingWindow(Form&) { endTurn(); }

void SimPlatform::closeWindow(Form& form) {
    // due_ holds plain timer pointers, so none of this form's may stay in it.
    for (const auto& t : form.timers()) unschedule(*t);
    form.removeObserver(this);
    record(stamp("window").set("name", form.name()).set("caption", form.caption()).set("event", "closed"));
}

void SimPlatform::unschedule(Timer& timer) { due_.erase(&timer); }

// Any change starts the interval afresh: a timer of 1000 ms changed at 300 is due at 1300. One
// that has stopped, or whose form is not open, just drops out.
void SimPlatform::timerChanged(Timer& timer) {
    unschedule(timer);
    if (!ended() && timer.running() && timer.form().isOpen())
        due_[&timer] = Due{elapsed_ + timer.interval(), seq_++, &timer};
}

void SimPlatform::elementChanged(Element& element, Change what) {
    if (what != Change::Visible) return;
    const bool tracked = std::any_of(turnVisibility_.begin(), turnVisibility_.end(),
                                     [&](const auto& seen) { return seen.first == &element; });
    // The notice comes after the flip, so the earlier state is the opposite of the present one.
    // Only the first change in a turn is noted: an element hidden and shown again matches its
    // earlier state in endTurn and gives no event.
    if (!tracked) turnVisibility_.emplace_back(&element, !element.visible());
    if (element.live() && element.visible()) liveShownThisTurn_ = true;
}

void SimPlatform::formChanged(Form&, Change) {}

void SimPlatform::formDestroyed(Form& form) {
    // The owners noted by showMessageBox and shellOpen are plain pointers and must not outlast the
    // form.
    if (lastShellOwner_ == &form) lastShellOwner_ = nullptr;
    if (lastBoxOwner_ == &form) lastBoxOwner_ = nullptr;
    for (const auto& t : form.timers()) unschedule(*t);
    forgetForm(form);
    // endTurn follows these element pointers, so those of a form being destroyed have to go now.
    turnVisibility_.erase(std::remove_if(turnVisibility_.begin(), turnVisibility_.end(),
                                         [&](const auto& seen) { return &seen.first->form() == &form; }),
                          turnVisibility_.end());
}

void SimPlatform::endTurn() {
    // Taken out before anything is recorded: a change made while an event is handed on then counts
    // for the next turn and does not disturb this loop. The clear is needed because a moved-from
    // vector has no promised content.
    auto changes = std::move(turnVisibility_);
    turnVisibility_.clear();
    const bool liveShown = liveShownThisTurn_;
    liveShownThisTurn_ = false;
    // A live element is recorded as a message, not as a visible event; the visible events of a
    // form that shows a message belong to that one window and name none.
    Element* message = nullptr;
    for (const auto& [element, before] : changes) {
        if (element->live()) {
            message = element;
            continue;
        }
        if (element->visible() == before) continue;
        Json j = stamp("visible");
        if (!element->form().liveElement()) j.set("window", element->form().name());
        j.set("name", element->name())
            .set("visible", element->visible())
            .set("left", element->left())
            .set("top", element->top());
        record(std::move(j));
    }
    // A message shown and hidden again within one turn gives no event; one hidden and shown again
    // does, as it was shown anew.
    if (message && liveShown && message->visible()) {
        const Colour c = message->foreColour();
        const Font& f = message->font();
        record(stamp("message")
                   .set("text", message->text())
                   .set("colour", Json::array({c.r, c.g, c.b}))
                   .set("font", f.name)
                   .set("size", f.size)
                   .set("bold", f.bold)
                   .set("left", message->left())
                   .set("top", message->top())
                   .set("width", message->width())
                   .set("height", message->height()));
    }
}

// Checks the form of an action only; whether the element exists is found out in perform, when the
// form is on the screen.
bool SimPlatform::validAction(const std::string& a) {
    if (a == "key" || a == "click" || a == "escape" || a == "enter" || a == "close" || a == "foreground-lost")
        return true;
    auto startsWith = [&](const char* p) { return a.rfind(p, 0) == 0 && a.size() > std::char_traits<char>::length(p); };
    if (startsWith("click:") || startsWith("press:")) return true;
    // The name may not be empty but the text may: "type:box:" passes, "type::x" does not.
    if (startsWith("type:")) return a.find(':', 5) != std::string::npos && a.find(':', 5) > 5;
    if (startsWith("move:")) {
        const std::string xy = a.substr(5);
        const auto comma = xy.find(',');
        if (comma == std::string::npos) return false;
        char* end = nullptr;
        std::strtod(xy.c_str(), &end);
        // The number has to end right at the comma: "10,20" passes, while "10x,20" stops at the x.
        if (end != xy.c_str() + comma) return false;
        const char* ys = xy.c_str() + comma + 1;
        std::strtod(ys, &end);
        // The second number needs at least one character read and nothing after it.
        return end != ys && *end == '\0';
    }
    return false;
}

void SimPlatform::schedule(std::int64_t atMs, const std::string& action) {
    // The sequence number keeps actions given for the same moment in the order they were
    // scheduled.
    actions_.push_back(Action{atMs, seq_++, action});
}

// Scripted input goes to the mode's own window, the first one shown.
Form* SimPlatform::activeForm() const {
    const std::vector<Form*>& open = openForms();
    return open.empty() ? nullptr : open.front();
}

bool SimPlatform::perform(const std::string& a) {
    Form* form = activeForm();
    if (!form) return true;  // nothing on the screen to act on
    auto element = [&](const std::string& name) -> Element* {
        Element* e = form->find(name);
        // The caller returns false on null, which makes runUntil stop with this text as the
        // reason.
        if (!e) lastError_ = "no element named " + name + " on " + form->name();
        return e;
    };
    if (a == "key") {
        form->deliverKey(Key::Other, {}, 'a');
    } else if (a == "escape") {
        form->deliverKey(Key::Escape, {}, 27);
    } else if (a == "enter") {
        form->deliverKey(Key::Return, {}, 13);
    } else if (a == "close") {
        form->deliverCloseRequest();
    } else if (a == "foreground-lost") {
        form->deliverForegroundLost();
    } else if (a == "click") {
        form->deliverSurfaceClick();
    } else if (a.rfind("click:", 0) == 0) {
        Element* e = element(a.substr(6));
        if (!e) return false;
        // Clicks the middle by position, unlike press, which hands the form the element itself.
        const RectF r = e->rectOnForm();
        form->deliverClick(PointF{r.left + r.width / 2, r.top + r.height / 2});
    } else if (a.rfind("move:", 0) == 0) {
        const std::string xy = a.substr(5);
        const double x = std::strtod(xy.c_str(), nullptr);
        // Relies on the comma that validAction asks for; the first strtod stops there by itself.
        const double y = std::strtod(xy.c_str() + xy.find(',') + 1, nullptr);
        form->deliverMouseMove(PointF{x, y});
    } else if (a.rfind("press:", 0) == 0) {
        Element* e = element(a.substr(6));
        if (!e) return false;
        if (e->shownOnForm()) form->deliverPress(*e);  // a person cannot press what is not on the screen
    } else if (a.rfind("type:", 0) == 0) {
        // Only the first colon after the prefix separates, so the text may hold more:
        // "type:box:a:b" types "a:b" into box.
        const auto colon = a.find(':', 5);
        Element* e = element(a.substr(5, colon - 5));
        if (!e) return false;
        if (e->kind() != ElementKind::TextBox) {
            lastError_ = e->name() + " on " + form->name() + " is not a text box";
            return false;
        }
        // A hidden text box is passed over and the run goes on, while a missing element or a wrong
        // kind ends it.
        if (e->shownOnForm()) form->deliverEdit(*e, a.substr(colon + 1));
    }
    return true;
}

// Runs what is due up to and including untilMs. False means a scripted action failed; a program
// that ends early still gives true.
bool SimPlatform::runUntil(std::int64_t untilMs) {
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const Action& x, const Action& y) { return x.at != y.at ? x.at < y.at : x.seq < y.seq; });
    while (!ended()) {
        const Due* next = nullptr;
        for (const auto& [timer, due] : due_)
            if (!next || due.at < next->at || (due.at == next->at && due.seq < next->seq)) next = &due;
        const Action* action = actions_.empty() ? nullptr : &actions_.front();
        // At equal times a due timer runs before a scripted action.
        const bool timerFirst = next && (!action || next->at <= action->at);
        // With neither timer nor action left, the time lies past the limit and the loop ends.
        const std::int64_t at = timerFirst ? next->at : action ? action->at : untilMs + 1;
        if (at > untilMs) break;
        // An action scheduled for a moment already past runs now; the clock does not go back.
        elapsed_ = std::max(elapsed_, at);
        if (timerFirst) {
            // Copied out because next points into due_, which the timer's handler may change.
            Timer* timer = next->timer;
            // Scheduled again before it fires, so that a handler which stops the timer or changes
            // its interval has the last word through timerChanged.
            due_[timer] = Due{elapsed_ + timer->interval(), seq_++, timer};
            timer->fire();
            endTurn();
        } else {
            // Copied and removed before it is performed, as handlers may schedule further actions
            // and so move the vector's storage.
            const std::string text = action->text;
            actions_.erase(actions_.begin());
            const bool ok = perform(text);
            // Runs before the result is looked at, so whatever a failed action changed is recorded
            // too.
            endTurn();
            if (!ok) return false;
        }
    }
    // Idle time up to the limit passes as well, but after the program's end the clock stays where
    // it stopped.
    if (!ended()) elapsed_ = std::max(elapsed_, untilMs);
    return true;
}

}  // namespace fs::sim
