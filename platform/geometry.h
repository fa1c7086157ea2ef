// Positions and sizes in twips (1/1440 inch), kept as the unrounded values the layout computes.
#pragma once

namespace fs {

struct PointF {
    double x = 0;
    double y = 0;
};

struct SizeF {
    double width = 0;
    double height = 0;
};

struct RectF {
    double left = 0, top = 0, width = 0, height = 0;
    bool contains(PointF p) const {
        return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
    }
};

}  // namespace fs
