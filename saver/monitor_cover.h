// Every monitor but the primary one gets a black window of its own while the saver runs, so no
// monitor shows the desktop. Those windows end the saver by the same exit rule.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"
#include "saver/exit_rule.h"

namespace fs {

class MonitorCover final {
public:
    // A borderless black window over `monitor` (twips, virtual desktop), numbered from 2. Its
    // input goes to `exitRule`, pointer positions taken into `saverForm`'s frame.
    MonitorCover(Platform& platform, ExitRule& exitRule, const Form& saverForm, const RectF& monitor, int number);
    MonitorCover(const MonitorCover&) = delete;
    MonitorCover& operator=(const MonitorCover&) = delete;

    Form form;
    const int number;
};

// The covers of the saver's other monitors, kept in step with the monitors from cover() on.
// Read-only from outside: only the monitor changes add or close a cover.
class MonitorCovers final {
public:
    using Covers = std::vector<std::unique_ptr<MonitorCover>>;

    MonitorCovers(Platform& platform, ExitRule& exitRule, const Form& saverForm);
    ~MonitorCovers();  // stops following the monitors before the covers go
    MonitorCovers(const MonitorCovers&) = delete;
    MonitorCovers& operator=(const MonitorCovers&) = delete;

    // Covers each monitor after the first and follows the monitor changes from now on; call
    // once the saver window is shown.
    void cover();

    std::size_t size() const { return covers_.size(); }
    bool empty() const { return covers_.empty(); }
    const std::unique_ptr<MonitorCover>& operator[](std::size_t i) const { return covers_[i]; }
    Covers::const_iterator begin() const { return covers_.begin(); }
    Covers::const_iterator end() const { return covers_.end(); }

private:
    // The monitors changed while the saver runs: it goes on (on the primary, where the platform
    // keeps a maximised window), a monitor that went loses its cover, a new one gets one, and a
    // cover whose monitor stayed as it was stays open. A person adding a monitor is not touching
    // the mouse or keyboard, so it does not end the saver.
    void coverAgain();
    void open(const RectF& monitor, int number);

    Platform& platform_;
    ExitRule& exitRule_;
    const Form& saverForm_;
    bool following_ = false;
    Covers covers_;
};

}  // namespace fs
