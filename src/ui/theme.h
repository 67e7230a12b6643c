#pragma once

#include <QColor>
#include <QFont>

/// Every colour, radius and size of the program's one look.
namespace merovia::ui::theme {

inline constexpr QColor primary(0x00, 0x67, 0xC0);
inline constexpr QColor secondary(0x00, 0x78, 0xD4);
inline constexpr QColor navy(0x0B, 0x2A, 0x4A);
inline constexpr QColor success(0x15, 0x7F, 0x3D);
inline constexpr QColor warning(0xB4, 0x5A, 0x09);
inline constexpr QColor alarm(0xD0, 0x3C, 0x0B); ///< between a warning and a danger
inline constexpr QColor danger(0xC6, 0x28, 0x28);
inline constexpr QColor violet(0x6B, 0x46, 0xC1);
inline constexpr QColor teal(0x0F, 0x76, 0x6E);

inline constexpr QColor page(0xEA, 0xF3, 0xFB);
inline constexpr QColor surface(0xFF, 0xFF, 0xFF);
inline constexpr QColor failedPage(0xFD, 0xEC, 0xEC);
inline constexpr QColor scrim(0x0B, 0x1F, 0x33, 0x73);
inline constexpr QColor divider(0xD9, 0xE4, 0xEF);
inline constexpr QColor outline(0xB9, 0xC8, 0xD8);

inline constexpr QColor ink(0x16, 0x26, 0x37);
inline constexpr QColor muted(0x55, 0x68, 0x7C);
inline constexpr QColor disabled(0x94, 0xA3, 0xB3);

inline constexpr int cardRadius = 12;
inline constexpr int controlRadius = 8;
inline constexpr int controlHeight = 38;
inline constexpr int titleBarHeight = 56;
inline constexpr int smallGap = 6;
inline constexpr int gap = 12;
inline constexpr int cardPadding = 16;
inline constexpr int pagePadding = 20;
inline constexpr int iconSize = 20;

/// The width beyond which a form stops being easy to read.
inline constexpr int formWidth = 860;

enum class TextStyle {
    Body,
    Strong,   ///< body text that leads
    Muted,    ///< body text that explains
    Caption,  ///< help and small print
    Label,    ///< above a field, inside a chip
    Title,    ///< of a card
    Heading,  ///< of a page or a dialog
    Headline, ///< the one large line of a screen
};

QFont font(TextStyle style);

/// The program's typeface at a size in pixels, for what is read from afar.
QFont font(int pixelSize, QFont::Weight weight);

QColor textColor(TextStyle style);

/// A pale background that goes with `color`: that share of it, and the rest white.
QColor tint(const QColor& color, double share = 0.11);

} // namespace merovia::ui::theme

namespace merovia::ui {

using theme::TextStyle;

/// Gives the whole application its look and makes the toolkit's own dialogs speak Turkish.
class AppTheme {
public:
    static void apply();
};

} // namespace merovia::ui
