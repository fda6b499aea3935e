/*
 * Builds the language sheet, a fixed-height panel with a title above a scrolling column of cards,
 * one for each entry of LocalStrings::appLanguages(). A card's click travels as
 * LanguageBody::chosen to choose(). choose() reads that language's table, replaces every loaded
 * translation with it, passes the locale to the LocalizationController this sheet puts in the
 * registry, and closes the sheet's overlay. Every controller notification runs refresh(), which
 * reads the title and each card's name again through tk::tr.
 */
#include "view/screens/language/language_bottom_sheet_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/local_strings.h"
#include "data/controller/localization/localization_controller.h"
#include "data/services/api_client.h"
#include "tk/bidi.h"
#include "tk/controller.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

LanguageCard::LanguageCard(const LanguageModel &language, QWidget *parent) : TapButton(parent), m_language(language)
{
    // The language code in the object name tells the cards apart, one name per language.
    setObjectName(QStringLiteral("languageCard:") + language.languageCode);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Sets the text and accessible name before the first paint, so a card never shows empty.
    retranslate();
}

void LanguageCard::retranslate()
{
    const QString name = tk::tr(m_language.languageName);
    setText(name);
    setAccessibleName(name);
    update();
}

QSize LanguageCard::sizeHint() const
{
    // One line of the 14-point font plus 15 pixels above and below; the width of 200 is only a
    // hint, because the expanding policy lets the card take the row's width.
    return {200, QFontMetrics(AppTheme::font(14)).height() + 30};
}

void LanguageCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased rounded edge inside the widget's rectangle.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = AppTheme::current().card;
    // A pressed card lightens more than a hovered one, 135 against 118 percent.
    if (isDown() || underMouse())
        fill = fill.lighter(isDown() ? 135 : 118);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    if (tk::showsFocusRing(this))
        tk::paintFocusRing(p, box, 8);
    p.setFont(AppTheme::font(14));
    p.setPen(AppTheme::current().bodyText);
    // AlignLeading through the bidi drawer puts the name at the start of the reading direction, 15
    // pixels in from either edge.
    tk::bidi::drawText(p, rect().adjusted(15, 0, -15, 0), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text());
}

LanguageBody::LanguageBody(const QList<LanguageModel> &list, QWidget *parent) : QWidget(parent), languages(list)
{
    setObjectName(QStringLiteral("languageBody"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("languageScroll"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *previous = nullptr;
    for (const LanguageModel &language : languages) {
        column->addSpacing(10);
        auto *card = new LanguageCard(language);
        // The language is captured by value, so each card emits its own model after the loop has
        // moved on.
        connect(card, &QAbstractButton::clicked, this, [this, language] { emit chosen(language); });
        column->addWidget(card);
        // Tab order follows list order; the first card has nothing before it to chain from.
        if (previous)
            setTabOrder(previous, card);
        previous = card;
        m_cards << card;
    }
    // The stretch keeps the cards at the top when there are too few to fill the sheet.
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void LanguageBody::retranslate()
{
    for (LanguageCard *card : m_cards)
        card->retranslate();
}

LanguageBottomSheetScreen::LanguageBottomSheetScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("languageSheet"));
    setFixedHeight(300);
    auto &r = tk::registry();
    ApiClient *api = r.find<ApiClient>();
    // Prefers the store the ApiClient already holds and falls back to the registry's; it is null
    // when neither exists.
    tk::SettingsStore *store = api ? api->sharedPreferences : r.find<tk::SettingsStore>();
    // m_controller is a QPointer, so every later check sees null once the controller is destroyed.
    m_controller = r.put(new LocalizationController(store));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BottomSheetBar, 0, Qt::AlignHCenter);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("languageSheetTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_title);
    m_body = new LanguageBody(LocalStrings::appLanguages());
    column->addWidget(m_body, 1);
    connect(m_body, &LanguageBody::chosen, this, [this](const LanguageModel &language) { choose(language.languageCode); });

    if (m_controller)
        tk::bind(this, m_controller.data(), [this] { refresh(); });
    // Fills the title at once, without waiting for the controller's first notification.
    refresh();
    // Loading the current language and moving focus wait until the sheet has been shown; an empty
    // language list leaves focus where it is.
    tk::afterFirstFrame(this, [this] {
        if (m_controller)
            m_controller->loadCurrentLanguage();
        if (!m_body->cards().isEmpty())
            m_body->cards().first()->setFocus(Qt::OtherFocusReason);
    });
}

void LanguageBottomSheetScreen::refresh()
{
    const QString title = tk::tr("Select Language");
    m_title->setText(title);
    m_title->setAccessibleName(title);
    look::setTextStyle(m_title, AppTheme::current().bodyText, 19);
    m_body->retranslate();
}

bool LanguageBottomSheetScreen::choose(const QString &languageCode)
{
    // With no usable table the method returns before touching anything, so the current
    // translations and locale stay as they were.
    const auto table = LocalizationController::readTable(languageCode);
    if (!table)
        return false;
    auto &translations = tk::Translations::instance();
    // Clearing first makes the chosen language the only table; it is keyed by the code plus "_US",
    // for example "hi" becomes "hi_US".
    translations.clear();
    translations.addTable(languageCode + QStringLiteral("_US"), *table);
    // setLanguage can rebuild the pages and destroy this sheet, so `this` is used again only while
    // the guard still holds it.
    const QPointer<LanguageBottomSheetScreen> self = this;
    if (m_controller)
        m_controller->setLanguage({languageCode, QStringLiteral("US")});
    // The locale change rebuilds every page; the sheet closes after it.
    if (self)
        tk::nav().closeOverlay(tk::nav().overlayOf(this));
    return true;
}
