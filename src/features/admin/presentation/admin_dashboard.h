#pragma once

#include "features/admin/presentation/admin_card.h"

#include <QGridLayout>
#include <QWidget>

namespace merovia {

/// What the centre shows while no section is chosen: a greeting and the first six sections.
class AdminDashboard : public QWidget {
public:
    AdminDashboard(const AdminCards& cards, const CardHandler& onOpen);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QGridLayout* grid_;
    std::vector<QWidget*> tiles_;
};

} // namespace merovia
