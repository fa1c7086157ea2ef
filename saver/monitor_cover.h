// Every monitor but the primary one gets a black window of its own while the saver runs, so no
// monitor shows the desktop. Those windows end the saver by the same exit rule.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"

namespace fs {

class ScreenSaverWindow;

class MonitorCover final {
public:
    // A borderless black window over `monitor` (twips, virtual desktop), numbered from 2.
    MonitorCover(Platform& platform, ScreenSaverWindow& saver, const RectF& monitor, int number);
    MonitorCover(const MonitorCover&) = delete;
    MonitorCover& operator=(const MonitorCover&) = delete;

    Form form;
    const int number;

private:
    ScreenSaverWindow& saver_;
};

// Covers each monitor after the first; call once the saver window is shown.
std::vector<std::unique_ptr<MonitorCover>> coverOtherMonitors(Platform& platform, ScreenSaverWindow& saver);

// The monitors changed while the saver runs: it goes on (on the primary, where the platform
// keeps a maximised window), a monitor that went loses its cover, a new one gets one, and a
// cover whose monitor stayed as it was stays open. A person adding a monitor is not touching
// the mouse or keyboard, so it does not end the saver.
void coverMonitorsAgain(Platform& platform, ScreenSaverWindow& saver);

// Follows the platform's monitor changes for as long as it lives.
class MonitorWatch final {
public:
    MonitorWatch(Platform& platform, ScreenSaverWindow& saver);
    ~MonitorWatch();
    MonitorWatch(const MonitorWatch&) = delete;
    MonitorWatch& operator=(const MonitorWatch&) = delete;

private:
    Platform& platform_;
};

}  // namespace fs
