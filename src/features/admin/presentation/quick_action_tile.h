#pragma once

#include "features/admin/presentation/admin_card.h"
#include "ui/buttons.h"

namespace merovia {

/// A section on the dashboard. The dashboard decides its size.
class QuickActionTile : public ui::Pressable {
public:
    QuickActionTile(AdminCard card, const QColor& color, Callback onPress);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    AdminCard card_;
    QColor color_;
};

} // namespace merovia
