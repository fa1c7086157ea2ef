// The simulated platform: a virtual clock, a scripted person, recorded message boxes, shell
// opens and program starts, pretend top-level windows and fixed text metrics. Everything a
// person would see is recorded as one JSON object per event (see docs/fixturesim.md). It knows
// no program: it names no form or element of one, and any program on the port runs on it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/form_host.h"
#include "platform/platform.h"
#include "platform/sim/json.h"

namespace fs::sim {

struct SimConfig {
    std::string folder = ".";
    std::string userFolder;  // the user's settings folder; empty: none
    LocalDateTime start{2027, 1, 1, 12, 0, 0, 0};
    DateOrder dateOrder = DateOrder::DMY;
    // The regional short date and time patterns, as a desktop reports them; an empty date pattern
    // leaves `dateOrder` alone to decide, with no written form of its own.
    std::string datePattern;
    std::string timePattern;
    std::vector<std::string> windows;  // captions of top-level windows of other programs
    std::deque<BoxAnswer> answers;     // buttons the next message boxes return, in order
    SizeF screen{15360, 11520};
    // Monitors after the primary one (twips, virtual desktop); the primary is `screen` at (0, 0).
    std::vector<RectF> otherMonitors;
    // The person refuses every program's request for their consent (an elevation prompt).
    bool declineConsent = false;
    // Where the pictures' images are, as NAME.png; a picture takes its image's size at 96 dots
    // an inch (15 twips a pixel), as on a desktop at 100%.
    std::string imagesFolder = FS_SIM_IMAGES;
};

// The size in twips of the PNG image at `path`, read from its header at 96 dots an inch; 0 by 0
// when there is no such file or it is no PNG.
SizeF pngSizeTwips(const std::string& path);

// Fixed metrics, so layout and the shrink loop can be checked exactly: each character is
// half an em wide (a tenth more when bold), each line 1.2 em high; 1 point is 20 twips.
SizeF simTextSize(const Font& font, const std::string& text);

// Milliseconds since 1970-01-01 00:00 of a local date and time (no time zone), and back.
std::int64_t toEpochMs(const LocalDateTime& t);
LocalDateTime fromEpochMs(std::int64_t ms);

class SimPlatform final : public Platform, public FormObserver {
public:
    explicit SimPlatform(SimConfig config = {});
    ~SimPlatform() override;

    // Platform
    SizeF screenSizeTwips() override { return config_.screen; }
    // The screen measures anew in twips (the person chose another display scale).
    void setScreenSize(SizeF screen) { config_.screen = screen; }
    std::vector<RectF> monitorsTwips() override;
    SizeF measureText(const Font& font, const std::string& text) override;
    // Its measures need no fonts found: it keeps what it was told, and nothing more.
    void prepareFonts(const std::vector<Font>& fonts) override { preparedFonts_ = fonts; }
    void shellOpen(const Form* owner, const std::string& address) override;
    ProgramStart startProgram(const std::string& path) override;
    void showCursor(bool show) override;
    bool topLevelWindowExists(const std::string& caption) override;
    bool takeInstanceLock(const std::string& name) override;
    LocalDateTime now() override;
    ShortDateForm shortDateForm() override {
        return config_.datePattern.empty() ? ShortDateForm(config_.dateOrder) : shortDateFormOfPattern(config_.datePattern);
    }
    ShortTimeForm shortTimeForm() override { return shortTimeFormOfPattern(config_.timePattern); }
    std::string programFolder() override { return config_.folder; }
    std::string userSettingsFolder() override { return config_.userFolder; }
    SizeF imageSizeTwips(const std::string& image) override;

    // FormObserver
    void elementChanged(Element& element, Change what) override;
    void timerChanged(Timer& timer) override;
    void formChanged(Form& form, Change what) override;
    void formDestroyed(Form& form) override;

    // Checks the form of a scripted action: key, click, click:NAME, move:X,Y,
    // type:CONTROL:TEXT, press:CONTROL, escape, enter, close, foreground-lost.
    static bool validAction(const std::string& action);
    // A scripted action at `atMs` simulated milliseconds.
    void schedule(std::int64_t atMs, const std::string& action);

    // Runs timers and scripted actions up to `untilMs` (or until the program ends).
    // Returns false when an action named an element that does not exist.
    bool runUntil(std::int64_t untilMs);
    // Closes the turn of one handler: what became visible in it is recorded now.
    void endTurn();

    std::int64_t elapsed() const { return elapsed_; }
    // The events recorded while no `onEvent` was set.
    const std::vector<Json>& events() const { return events_; }
    // Takes each event as it is recorded (fixturesim prints them), in place of events().
    std::function<void(const Json&)> onEvent;
    // Count of ShowCursor calls: the display count (starts at 0, visible while >= 0).
    int cursorCount() const { return cursorCount_; }
    // Makes another program hold an instance lock, or let it go.
    void setLockHeldElsewhere(const std::string& name, bool held);
    // The instance locks this program holds.
    const std::vector<std::string>& locksHeld() const { return locksHeld_; }
    // Monitors plugged in, pulled out or resized while the program runs: a maximised form takes
    // the new primary size, then the portable code hears of it, as on a desktop.
    void changeMonitors(SizeF primary, std::vector<RectF> others);
    // Makes a top-level window of another program appear or disappear.
    void setWindowExists(const std::string& caption, bool exists);
    std::string lastError() const { return lastError_; }
    // The owner form of the latest shell open (nullptr before any).
    const Form* lastShellOwner() const { return lastShellOwner_; }
    // The person will press `answer` in the next message box not yet scripted.
    void answerNextBox(BoxAnswer answer) { config_.answers.push_back(answer); }
    // The owner form of the latest message box (nullptr before any, or when it had none).
    const Form* lastBoxOwner() const { return lastBoxOwner_; }
    // The fonts last told to prepareFonts.
    const std::vector<Font>& preparedFonts() const { return preparedFonts_; }

private:
    struct Due {
        std::int64_t at;
        std::uint64_t seq;
        Timer* timer;
    };
    struct Action {
        std::int64_t at;
        std::uint64_t seq;
        std::string text;
    };

    // Platform
    BoxAnswer showMessageBox(const Form* owner, const std::string& text, const std::string& title,
                             MessageBoxStyle style) override;
    void settle() override { endTurn(); }
    // FormWindows
    void openWindow(Form& form) override;
    void closingWindow(Form& form) override;
    void closeWindow(Form& form) override;
    void endLoop() override;

    void record(Json event);
    Json stamp(const char* kind) const;
    bool perform(const std::string& action);
    Form* activeForm() const;
    void unschedule(Timer& timer);

    SimConfig config_;
    std::int64_t startMs_ = 0;
    std::int64_t elapsed_ = 0;
    int cursorCount_ = 0;
    std::uint64_t seq_ = 0;
    std::map<Timer*, Due> due_;
    std::vector<Action> actions_;
    std::vector<Json> events_;
    // Visibility within the current turn: elements in order of first change, with the
    // visibility they had when the turn began.
    std::vector<std::pair<Element*, bool>> turnVisibility_;
    // A live element was shown in the current turn (a new message).
    bool liveShownThisTurn_ = false;
    std::string lastError_;
    const Form* lastShellOwner_ = nullptr;
    const Form* lastBoxOwner_ = nullptr;
    std::vector<Font> preparedFonts_;
    std::vector<std::string> locksElsewhere_;
    std::vector<std::string> locksHeld_;
};

}  // namespace fs::sim
