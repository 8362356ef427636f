// Where the popup list of a choice opens on the screen.
#pragma once

#include "panelkit/canvas.hpp"
#include "ui/native/event.hpp"

namespace panelkit {

// A list placed on the screen: its window in the editor window's pixels, and
// the height in units it shows (the list's own height, or fewer whole rows).
struct listPlace {
    ui::native::Rect pixels;
    double height = 0;
};

// Places a list of w by h units for a control at `opener` (units), at `scale`
// pixels per unit, on `screen` (pixels, in the editor window's coordinates;
// empty when unknown): 2 units below the opener when it fits there, else 2
// units above it, else on the roomier side with as many whole rows as fit
// there (one at least). So the list covers its opener only when not even
// one row fits beside it.
listPlace placeList(rect opener, double w, double h, double scale, ui::native::Rect screen);

}  // namespace panelkit
