#pragma once

#include "core/security/app_user.h"
#include "features/admin/domain/admin_rights.h"

#include <functional>

class QWidget;

namespace merovia {

/// The groups of the sidebar.
enum class AdminGroup { Students, Staff, CallsAndMessages, Accounting, Reports, Settings, System };

/// One section of the administration centre, as the sidebar and the dashboard offer it.
struct AdminCard {
    QString title;
    QString subtitle;
    QString icon;
    AdminGroup group;
    AdminRight right;
    std::function<QWidget*(const AppUser& user)> build;
};

using AdminCards = std::vector<AdminCard>;
using CardHandler = std::function<void(const AdminCard& card)>;

} // namespace merovia
