/*
 * Builds a greeting and a tile for each of the first offered sections, each tile passing its card
 * to the handler it was given. The constructor only creates the tiles and hands them to the grid.
 * Their cells and heights are worked out in resizeEvent, from the width of the whole widget.
 */
#include "features/admin/presentation/admin_dashboard.h"

#include "features/admin/presentation/quick_action_tile.h"
#include "ui/brand_panel.h"
#include "ui/kit.h"

namespace merovia {

using namespace ui;

namespace {

constexpr int widestContent = 1280;
constexpr int maximumColumns = 3;

/// One for each quick action that the dashboard has room for.
constexpr QColor tileColors[] = {theme::primary, theme::violet,  theme::teal,
                                 theme::alarm,   theme::success, theme::warning};

QWidget* greeting() {
    Label* heading = text("Okul Genel Durumu")->colored(theme::surface);
    heading->setFont(theme::font(28, QFont::Bold));
    Label* line = text("Tüm yönetim işlemlerine sol menüden tek ekranda ulaşın.")->colored(theme::divider);
    QLayout* statuses = grid({new StatTile({"verified_user", "Güvenli Oturum", "Etkin", theme::success}),
                              new StatTile({"storage", "Yerel Veri", "Korunuyor", theme::primary}),
                              new StatTile({"lan", "Ağ Ayarları", "Sol menüde", theme::violet})},
                             170, maximumColumns);
    return new BrandPanel(box(column({heading, line, space(24), statuses}, 4), {28, 32, 28, 28}), 16);
}

} // namespace

AdminDashboard::AdminDashboard(const AdminCards& cards, const CardHandler& onOpen) : grid_(new QGridLayout) {
    grid_->setSpacing(theme::gap);
    // Stops at whichever runs out first: nine cards give six tiles, four cards give four. The
    // colour follows the place in the list, not the section.
    for (size_t index = 0; index < std::min(cards.size(), std::size(tileColors)); ++index) {
        const AdminCard& card = cards[index];
        // The card is captured as a copy, since `cards` is only a reference and the tile may be
        // pressed long after the constructor has returned.
        tiles_.push_back(new QuickActionTile(card, tileColors[index], [onOpen, card] { onOpen(card); }));
        grid_->addWidget(tiles_.back());
    }
    QBoxLayout* content =
        column({greeting(), space(theme::gap), text("Hızlı İşlemler", TextStyle::Title), grid_});
    const int padding = theme::pagePadding;
    setLayout(column({scrolling(column({centered(content, widestContent), stretch()}, 0),
                                {padding, padding, padding, padding})}));
}

void AdminDashboard::resizeEvent(QResizeEvent*) {
    const int columns = width() >= 980 ? maximumColumns : width() >= 620 ? 2 : 1;
    const int gridWidth = std::min(width() - 2 * theme::pagePadding, widestContent);
    const int tileWidth = (gridWidth - (columns - 1) * theme::gap) / columns;
    // Columns no longer in use must lose their stretch, or they would keep taking up width after
    // the window has narrowed.
    for (int column = 0; column < maximumColumns; ++column)
        grid_->setColumnStretch(column, column < columns ? 1 : 0);
    for (int index = 0; index < std::ssize(tiles_); ++index) {
        // Taken out of its old cell first, so that the grid does not hold the tile twice. With
        // three columns, index 4 goes to row 1, column 1.
        grid_->removeWidget(tiles_[index]);
        grid_->addWidget(tiles_[index], index / columns, index % columns);
        // The height follows the width: 378 pixels give 140 in several columns, while a single
        // column of 420 gives 100.
        tiles_[index]->setFixedHeight(qRound(tileWidth / (columns == 1 ? 4.2 : 2.7)));
    }
}

} // namespace merovia
