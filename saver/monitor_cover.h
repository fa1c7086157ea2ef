// Every monitor but the primary one gets a black window of its own while the saver runs, so no
// monitor shows the desktop. Those windows end the saver by the same exit rule.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/platform.h"

namespace fs {

class screenSaverWindow;

class monitorCover final {
public:
    // A borderless black window over `monitor` (twips, virtual desktop), numbered from 2.
    monitorCover(Platform& platform, screenSaverWindow& saver, const RectF& monitor, int number);
    monitorCover(const monitorCover&) = delete;
    monitorCover& operator=(const monitorCover&) = delete;

    Form form;

private:
    screenSaverWindow& saver_;
};

// Covers each monitor after the first; call once the saver window is shown.
std::vector<std::unique_ptr<monitorCover>> coverOtherMonitors(Platform& platform, screenSaverWindow& saver);

}  // namespace fs
