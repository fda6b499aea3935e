#pragma once
// The colours components pick by the dark flag, the common palette and the status colour maps
// of the list cards and detail screens. Status values are compared exactly as the server sends
// them (no trimming, case-sensitive); anything else is status blue.

#include <QColor>
#include <QString>

class ColorResources {
public:
    ColorResources() = delete;

    // The common palette.
    static inline const QColor gold{0xD4, 0xAF, 0x37};           // primary: icons, titles, spinners
    static inline const QColor secondaryHeader{0xF6, 0xC5, 0x56};
    static inline const QColor statusBlue{0x3B, 0x82, 0xF6};     // also every map's default
    static inline const QColor statusGreen{0x10, 0xB9, 0x81};
    static inline const QColor statusRed{0xEF, 0x44, 0x44};
    static inline const QColor statusAmber{0xF5, 0x9E, 0x0B};
    static inline const QColor statusNearBlack{0x11, 0x11, 0x11};
    static inline const QColor statusGreyProject{0xAA, 0xAA, 0xAA};
    static inline const QColor statusGreyProposal{0x88, 0x88, 0x88};

    static inline const QColor hintColor{0x88, 0x88, 0x88};

    // Dialogs, CustomCard and the window's bars: 0xFF1E1E1E with the dark flag, else 0xFF222222.
    static QColor getScreenBgColor();
    // 0xFF222222 with the dark flag, else 0xFF1E1E1E (CustomDivider draws it at 30 %).
    static QColor getDividerColor();

    static QColor contractStatusColor(const QString &status);
    static QColor estimateStatusColor(const QString &status);
    static QColor invoiceStatusColor(const QString &status);
    static QColor projectStatusColor(const QString &status);
    static QColor taskStatusColor(const QString &status);
    static QColor proposalStatusColor(const QString &status);
    static QColor ticketStatusColor(const QString &status);

private:
    // The flag of the registered ThemeController (built now when it is lazy); without one
    // registered, the theme last applied.
    static bool darkFlag();
};
