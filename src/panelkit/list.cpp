// The popup list a choice opens in its own popup window.
#include <algorithm>
#include <cmath>

#include "panelkit/panel.hpp"
#include "panelkit/theme.hpp"

namespace panelkit {

using namespace ui::native;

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
    list_ = l;
    if (window_ == nullptr ||
        !window_->OpenList(c.box.x, c.box.y + c.box.h + 2, l.width, l.height)) {
        list_.reset();
    }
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
    choice& c = *list_->of;
    closeList();
    if (i < 0 || i >= static_cast<int>(c.names.size())) return;
    if (!c.values.empty()) {
        set(c, c.values[std::size_t(i)]);
    } else {
        set(c, double(i) / std::max(1, c.data().steps));
    }
}

int Panel::listRowAt(double x, double y) const {
    if (x < 0 || x >= list_->width || y < listMargin || y >= list_->height - listMargin) {
        return -1;
    }
    return static_cast<int>(std::floor((y - listMargin) / listRow));
}

bool Panel::ListEvent(const ui::native::Event& e) {
    if (!list_) return false;
    switch (e.Kind) {
        case EventExpose:
        case EventBackingChanged:
            if (window_ != nullptr) window_->InvalidateList();
            return true;
        case EventPointerDown:
            if (e.X < 0 || e.Y < 0 || e.X >= list_->width || e.Y >= list_->height) {
                dismissList();
            } else if (e.Button == ButtonLeft) {
                list_->down = listRowAt(e.X, e.Y);
            }
            return true;
        case EventPointerUp:
            if (e.Button == ButtonLeft) {
                const int r = listRowAt(e.X, e.Y);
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
    if (window_ != nullptr) window_->InvalidateList();
    return true;
}

void Panel::PaintList(const Image& image, double scale) {
    if (!list_) return;
    const list& l = *list_;
    const choice& c = *l.of;
    popup_.target(image, scale);
    popup_.clear(colorBorder);
    popup_.fill(colorBackground, {1, 1, l.width - 2, l.height - 2});
    const int chosen = c.entry(value(c));
    for (int i = 0; i < static_cast<int>(c.names.size()); ++i) {
        const double y = listRow * i + listMargin;
        if (i == l.hover) popup_.round(colorBody, {4, y, l.width - 8, listRow}, 3);
        if (i == chosen) popup_.disc(colorAccent, 14, y + 12, 2.5);
        popup_.text(i == chosen, alignLeft, i == chosen ? colorAccent : colorText,
                    c.names[std::size_t(i)], 24, y + 16.5, textSize);
    }
}

}  // namespace panelkit
