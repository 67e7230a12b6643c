/*
 * Gives the application its one look and its Turkish locale. AppTheme::apply() needs a running
 * QApplication and sets the locale and translation, the icon font, the style, the palette, the
 * base font and the style sheet. The palette and the sheet both take their colours from the
 * constants in the header, so a colour is changed there and reaches both. theme::font(),
 * theme::textColor() and theme::tint() serve code that paints or styles text itself.
 */
#include "ui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>

namespace merovia::ui {
namespace {

const QString& typeface() {
    // Chosen at the first call and kept for the life of the program. The font database needs the
    // application object, so nothing may ask for a font before that exists.
    static const QString family = QFontDatabase::hasFamily("Segoe UI") ? "Segoe UI" : "Inter";
    return family;
}

QPalette lightPalette() {
    // Qt derives the remaining roles from these two, the button and the window colour; the calls
    // below replace those that matter here.
    QPalette palette(theme::surface, theme::page);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, theme::ink);
        // Has to follow the line above, which sets the role for all groups, the disabled one
        // included.
        palette.setColor(QPalette::Disabled, role, theme::disabled);
    }
    palette.setColor(QPalette::Base, theme::surface);
    palette.setColor(QPalette::AlternateBase, theme::page);
    palette.setColor(QPalette::Highlight, theme::secondary);
    palette.setColor(QPalette::HighlightedText, theme::surface);
    palette.setColor(QPalette::PlaceholderText, theme::disabled);
    return palette;
}

/// For the controls that Qt draws. Editors of the kit carry the property "field".
QString styleSheet() {
    // The @names are placeholders filled in below. On focus the border grows from 1 to 2 pixels
    // and the padding shrinks by 1, so the text does not move: 1 + 10 = 2 + 9. The focus, invalid
    // and disabled rules weigh the same, so the later one wins: an invalid field stays red while
    // focused, and a disabled one is never red. A slider handle is round because the groove's 4
    // pixels and two margins of 7 make 18, its width. Qt does not reapply a rule when a property
    // changes; the widget has to be polished again.
    QString sheet = R"(
        *[field="true"] { background: @surface; color: @ink; border: 1px solid @outline;
                          border-radius: @radius; padding: 1px 10px; }
        *[field="true"]:hover { border-color: @muted; }
        *[field="true"]:focus { border: 2px solid @secondary; padding: 0 9px; }
        *[field="true"][invalid="true"] { border-color: @danger; }
        *[field="true"]:disabled { background: @page; color: @disabled; border-color: @divider; }
        QComboBox[field="true"] { combobox-popup: 0; }
        QComboBox[field="true"]::drop-down { border: none; width: 24px; }
        QComboBox[field="true"] QAbstractItemView { background: @surface; border: 1px solid @outline; outline: none; }
        QComboBox[field="true"] QAbstractItemView::item { min-height: 32px; padding: 0 8px; }
        QComboBox[field="true"] QAbstractItemView::item:selected { background: @page; color: @primary; }
        QListView[choices="true"] { background: @surface; border: 1px solid @outline; outline: none; }
        QListView[choices="true"]::item { min-height: 32px; padding: 0 8px; border: none; }
        QListView[choices="true"]::item:selected { background: @page; color: @primary; }

        QScrollBar { background: transparent; }
        QScrollBar:vertical { width: 12px; }
        QScrollBar:horizontal { height: 12px; }
        QScrollBar::handle { background: @outline; border-radius: 3px; margin: 3px; }
        QScrollBar::handle:vertical { min-height: 32px; }
        QScrollBar::handle:horizontal { min-width: 32px; }
        QScrollBar::handle:hover { background: @muted; }
        QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
        QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

        QSlider { min-height: 24px; }
        QSlider::groove { height: 4px; border-radius: 2px; background: @divider; }
        QSlider::sub-page { border-radius: 2px; background: @primary; }
        QSlider::handle { width: 18px; margin: -7px 0; border-radius: 9px; background: @primary; }
        QSlider::handle:focus { background: @navy; }
        QSlider::handle:disabled, QSlider::sub-page:disabled { background: @outline; }

        QMenu { background: @surface; border: 1px solid @outline; padding: 6px; }
        QMenu::item { padding: 8px 24px 8px 10px; border-radius: 6px; color: @ink; }
        QMenu::item:selected { background: @page; }
        QMenu::item:disabled { color: @disabled; }
        QMenu::icon { padding-left: 10px; }
        QMenu::separator { height: 1px; background: @divider; margin: 4px 6px; }
        QToolTip { background: @navy; color: @surface; border: none; padding: 6px 8px; }

        QCalendarWidget QWidget#qt_calendar_navigationbar { background: @surface; }
        QCalendarWidget QToolButton { color: @ink; font-weight: 600; border: none; border-radius: @radius; padding: 6px 12px; }
        QCalendarWidget QToolButton:hover { background: @page; }
        QCalendarWidget QToolButton::menu-indicator { image: none; }
        QCalendarWidget QTableView { outline: none; selection-background-color: @primary; selection-color: @surface; }
    )";
    // Each placeholder used in the sheet needs an entry here, apart from @radius. None may begin
    // with another's whole name: "@inkLight" would turn into the colour of @ink followed by
    // "Light".
    const std::pair<const char*, QColor> colors[] = {
        {"@surface", theme::surface}, {"@page", theme::page},         {"@ink", theme::ink},
        {"@muted", theme::muted},     {"@disabled", theme::disabled}, {"@outline", theme::outline},
        {"@divider", theme::divider}, {"@primary", theme::primary},   {"@secondary", theme::secondary},
        {"@danger", theme::danger},   {"@navy", theme::navy},
    };
    for (const auto& [name, color] : colors)
        sheet.replace(name, color.name());
    return sheet.replace("@radius", QString("%1px").arg(theme::controlRadius));
}

} // namespace

QFont theme::font(TextStyle style) {
    switch (style) {
    case TextStyle::Strong:
        return font(14, QFont::DemiBold);
    case TextStyle::Caption:
        return font(12, QFont::Normal);
    case TextStyle::Label:
        return font(12, QFont::DemiBold);
    case TextStyle::Title:
        return font(16, QFont::DemiBold);
    case TextStyle::Heading:
        return font(22, QFont::DemiBold);
    case TextStyle::Headline:
        return font(24, QFont::Bold);
    // These two share a font and differ only in textColor(). They are listed instead of using a
    // default, so that a compiler can warn about a style that has no case.
    case TextStyle::Body:
    case TextStyle::Muted:
        break;
    }
    return font(14, QFont::Normal);
}

QFont theme::font(int pixelSize, QFont::Weight weight) {
    QFont result(typeface());
    // A size in pixels does not follow the screen's font DPI, which keeps text in proportion to
    // the fixed heights in the header.
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    result.setHintingPreference(QFont::PreferVerticalHinting);
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

QColor theme::textColor(TextStyle style) {
    return style == TextStyle::Muted || style == TextStyle::Caption || style == TextStyle::Label ? muted
                                                                                                 : ink;
}

QColor theme::tint(const QColor& color, double share) {
    // Each channel keeps that share of its distance from white. For primary at 0.11, red 0 gives
    // 255 - 255 * 0.11 = 227, green 103 gives 238 and blue 192 gives 248. A share of 0 is white
    // and 1 is the colour itself; its alpha is ignored.
    const auto mix = [share](int channel) { return qRound(255 - (255 - channel) * share); };
    return {mix(color.red()), mix(color.green()), mix(color.blue())};
}

void AppTheme::apply() {
    // Sets what QLocale() returns from here on, so it has to come before the loop that hands that
    // locale to the windows.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // A window made before this took the system's locale, and whatever is placed in it would take that one
    // from it: month and day names in English under LANG=C.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->setLocale(QLocale());
    // Installing a translator does not pass on its ownership, so the application is its parent and
    // keeps it alive. If the file does not load, the toolkit's texts stay untranslated and the
    // start goes on.
    auto* translator = new QTranslator(qApp);
    if (translator->load(":/assets/qtbase_tr.qm"))
        QApplication::installTranslator(translator);

    // iconFont() in painting.cpp asks for this font by its family name, so it has to be loaded
    // before the first icon is painted.
    QFontDatabase::addApplicationFont(":/assets/icons.ttf");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(lightPalette());
    QApplication::setFont(theme::font(TextStyle::Body));
    qApp->setStyleSheet(styleSheet());
}

} // namespace merovia::ui
