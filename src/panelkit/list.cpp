// The popup list a choice opens in its own popup window.
#include <algorithm>
#include <cmath>

#include "panelkit/panel.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

using namespace ui::native;

// Runs the popup for one choice: it is sized to the names, placed by the window, moved through by
// pointer, wheel or keys, and closed before the picked value is set. All steps share list_, whose
// positions are relative to the popup. A press outside closes it through dismissList, which notes
// the time; an attempt to open the same choice again within reopenDelay is ignored, so the press
// that closed the list does not reopen it.
void Panel::openList(choice& c) {
    if (list_) closeList();
    if (closed_.of == &c && now() - closed_.time < reopenDelay) return;
    list l;
    l.of = &c;
    l.hover = c.nearest(value(c));
    l.height = listRow * double(c.names.size()) + 2 * listMargin;
    l.width = c.box.w;
    for (const std::string& name : c.names) {
        l.width = std::max(l.width, textWidth(true, name, textSize) + 36);
    }
    // Stored before the window call, so an event that arrives during it finds the list. The list
    // may also be closed in that time, hence the second test below.
    list_ = l;
    const std::optional<rect> at =
        window_ != nullptr ? window_->OpenList(c.box, l.width, l.height) : std::nullopt;
    if (!at || !list_) {
        list_.reset();
        return;
    }
    list_->at = *at;
    // Shifts the opener into popup coordinates: a box at y 50 and a popup at y 80 put it at y -30,
    // above the list.
    list_->opener = {c.box.x - at->x, c.box.y - at->y, c.box.w, c.box.h};
    list_->top = 0;
    const int rows = static_cast<int>(c.names.size());
    // Brings the current row near the middle: with 20 rows, 6 shown and hover 12, top becomes 12 -
    // 3 = 9.
    scrollList(std::min(rows, std::max(0, list_->hover - list_->shownRows() / 2)));
    window_->InvalidateList();
}

// Counts the whole rows that fit the height the window granted, and at least 1. The small addend
// keeps a quotient such as 4.9999999999 from losing a row to rounding.
int list::shownRows() const {
    const int rows = static_cast<int>(of->names.size());
    const int fit = static_cast<int>(std::floor((at.h - 2 * listMargin) / listRow + 1e-9));
    return std::clamp(fit, 1, std::max(1, rows));
}

// Takes a change in rows, not a target. When all rows fit, top stays 0.
void Panel::scrollList(int rows) {
    const int last = static_cast<int>(list_->of->names.size()) - list_->shownRows();
    list_->top = std::clamp(list_->top + rows, 0, std::max(0, last));
}

// Scrolls no further than needed: with top 2 and 5 rows shown, row 8 moves top by 2 to 4, making
// it the last row shown.
void Panel::showRow(int row) {
    if (row < list_->top) scrollList(row - list_->top);
    const int end = list_->top + list_->shownRows();
    if (row >= end) scrollList(row - end + 1);
}

void Panel::closeList() {
    list_.reset();
    if (window_ != nullptr) window_->CloseList();
    invalidate();
}

void Panel::dismissList() {
    if (!list_) return;
    closed_ = {list_->of, now()};
    closeList();
}

void Panel::choose(int i) {
    if (!list_) return;
    // Taken before closeList empties list_; the choice itself belongs to the panel and outlives
    // the popup.
    choice& c = *list_->of;
    closeList();
    // An index out of range closes the list without setting anything.
    if (i < 0 || i >= static_cast<int>(c.names.size())) return;
    // Listed values take precedence. Otherwise rows are spread evenly over the range, so row 2 of
    // 4 steps sets 0.5.
    if (!c.values.empty()) {
        set(c, c.values[std::size_t(i)]);
    } else {
        set(c, double(i) / std::max(1, c.data().steps));
    }
}

// Gives -1 for the margins, for places past the rows and for the area over the opener.
int Panel::listRowAt(double x, double y) const {
    const double shown = list_->shownRows() * listRow;
    if (x < 0 || x >= list_->width || y < listMargin || y >= listMargin + shown ||
        list_->opener.inside(x, y)) {
        return -1;
    }
    const int row = list_->top + static_cast<int>(std::floor((y - listMargin) / listRow));
    return row < static_cast<int>(list_->of->names.size()) ? row : -1;
}

bool Panel::ListEvent(const ui::native::Event& e) {
    if (!list_) return false;
    switch (e.Kind) {
        case EventExpose:
        case EventBackingChanged:
            if (window_ != nullptr) window_->InvalidateList();
            return true;
        case EventPointerDown:
            // A press at the opener closes the list, as one outside it does,
            // even where a list that found no room beside it covers the opener.
            if (e.X < 0 || e.Y < 0 || e.X >= list_->width || e.Y >= list_->at.h ||
                list_->opener.inside(e.X, e.Y)) {
                dismissList();
            } else if (e.Button == ButtonLeft) {
                list_->down = listRowAt(e.X, e.Y);
            }
            return true;
        case EventPointerUp:
            if (e.Button == ButtonLeft) {
                const int r = listRowAt(e.X, e.Y);
                // A row is chosen only when the button comes up on the row it went down on, so
                // sliding off cancels.
                if (r >= 0 && r == list_->down) {
                    choose(r);
                } else {
                    list_->down = -1;
                }
            }
            return true;
        case EventPointerMove: {
            const int r = listRowAt(e.X, e.Y);
            if (r >= 0 && r != list_->hover) {
                list_->hover = r;
                if (window_ != nullptr) window_->InvalidateList();
            }
            return true;
        }
        case EventWheel: {
            const int before = list_->top;
            if (e.WheelY != 0) scrollList(e.WheelY > 0 ? -1 : 1);
            // Scrolling moves the rows under a resting pointer, so the hovered row is looked up
            // again.
            const int r = listRowAt(e.X, e.Y);
            if (r >= 0) list_->hover = r;
            if (list_->top != before && window_ != nullptr) window_->InvalidateList();
            return true;
        }
        case EventKeyDown:
            return listKey(e);
        case EventCaptureLost:
        case EventDestroyed:
            closeList();
            return true;
        default:
            return false;
    }
}

bool Panel::listKey(const ui::native::Event& e) {
    const int last = static_cast<int>(list_->of->names.size()) - 1;
    // Refers into list_, so the cases that choose or close return at once without touching it
    // again.
    int& hover = list_->hover;
    switch (e.Key) {
        case KeyUp:
            hover = std::max(0, hover - 1);
            break;
        case KeyDown:
            hover = std::min(last, hover + 1);
            break;
        case KeyHome:
            hover = 0;
            break;
        case KeyEnd:
            hover = last;
            break;
        case KeyEnter:
        case KeySpace:
            choose(hover);
            return true;
        case KeyEscape:
            closeList();
            return true;
        default:
            return false;
    }
    showRow(hover);
    if (window_ != nullptr) window_->InvalidateList();
    return true;
}

void Panel::PaintList(const Image& image, double scale) {
    if (!list_) return;
    const list& l = *list_;
    const choice& c = *l.of;
    const int rows = static_cast<int>(c.names.size());
    const int shown = l.shownRows();
    const double height = shown * listRow + 2 * listMargin;
    popup_.target(image, scale);
    popup_.clear(colorBorder);
    popup_.fill(colorBackground, {1, 1, l.width - 2, height - 2});
    if (shown < rows) {
        // A thin bar at the right edge shows which part of the rows is shown.
        const double track = height - 2 * listMargin;
        // With a track of 100, 20 rows, 10 shown and top 5, the bar starts 25 down and is 50 long.
        popup_.round(colorQuiet,
                     {l.width - 3.5, listMargin + track * l.top / rows, 2, track * shown / rows},
                     1);
    }
    const int chosen = c.entry(value(c));
    for (int i = l.top; i < std::min(rows, l.top + shown); ++i) {
        const double y = listRow * (i - l.top) + listMargin;
        if (i == l.hover) popup_.round(colorBody, {4, y, l.width - 8, listRow}, 3);
        if (i == chosen) popup_.disc(colorAccent, 14, y + 12, 2.5);
        popup_.text(i == chosen, alignLeft, i == chosen ? colorAccent : colorText,
                    c.names[std::size_t(i)], 24, y + 16.5, textSize);
    }
}

}  // namespace panelkit
