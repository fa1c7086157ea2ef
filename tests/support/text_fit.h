// Whether every text in a box of fixed size shows whole. An adapter's test draws each text as
// the adapter draws it on the screen, but without clipping, and says where its pixels fall;
// this check then finds texts that run out of their box (a line cut off at an edge) and texts
// whose visible part lies over a neighbour in the same container.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/form.h"

namespace fs::test {

// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

inline bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.empty() || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                             inner.bottom <= outer.bottom);
}

inline std::string describe(const PixelRect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Labels of a fixed size and buttons: their texts must fit the box they were given. (A label
// that sizes itself takes the size of its text.)
inline bool hasBoxedText(const Element& e) {
    if (e.text().empty()) return false;
    return (e.kind() == ElementKind::Label && !e.autoSize()) || e.kind() == ElementKind::Button;
}

// Elements whose whole box hides what lies under it, whatever their text.
inline bool isSolidControl(const Element& e) {
    return e.kind() == ElementKind::Button || e.kind() == ElementKind::TextBox;
}

// One element as the adapter lays it out, in pixels of its container.
struct DrawnText {
    const Element* element = nullptr;
    PixelRect box;     // the element's own rectangle
    PixelRect parent;  // its container's area: (0, 0) to the container's size
    PixelRect ink;     // where the pixels of its text fall, drawn unclipped; empty for none
    // False for a control that lays out its own caption where the test cannot see it: only a
    // neighbour then, its whole box solid.
    bool measured = true;

    // What of it shows on the screen.
    PixelRect shown() const {
        const PixelRect visible = intersection(box, parent);
        return element && isSolidControl(*element) ? visible : intersection(ink, visible);
    }
};

// Every text that is cut, and every text that lies over another element of its container.
inline std::vector<std::string> textFitProblems(const std::vector<DrawnText>& drawn) {
    std::vector<std::string> problems;
    for (const DrawnText& d : drawn) {
        if (!hasBoxedText(*d.element) || !d.measured) continue;
        const PixelRect visible = intersection(d.box, d.parent);
        if (d.ink.empty()) {
            problems.push_back(d.element->name() + " draws nothing of \"" + d.element->text() + "\"");
        } else if (!contains(visible, d.ink)) {
            problems.push_back(d.element->name() + " is cut: \"" + d.element->text() + "\" needs " +
                               describe(d.ink) + ", its box shows " + describe(visible));
        }
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!hasBoxedText(*drawn[i].element)) continue;
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            if (i == j || drawn[i].element->container() != drawn[j].element->container()) continue;
            // Each pair of texts once; a text against every solid control.
            if (hasBoxedText(*drawn[j].element) && j < i) continue;
            if (!hasBoxedText(*drawn[j].element) && !isSolidControl(*drawn[j].element)) continue;
            const PixelRect both = intersection(drawn[i].shown(), drawn[j].shown());
            if (!both.empty())
                problems.push_back(drawn[i].element->name() + " and " + drawn[j].element->name() +
                                   " lie over each other at " + describe(both));
        }
    }
    return problems;
}

// The problems one a line, so a failing check prints them all.
inline std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << line << "\n";
    return out.str();
}

}  // namespace fs::test
