#pragma once

#include "ui/layout.h"

namespace merovia::ui {

/// Content on the product's deep blue, for the few places that greet the user.
class BrandPanel : public QWidget {
public:
    explicit BrandPanel(const Item& content, int radius = 0);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int radius_;
};

} // namespace merovia::ui
