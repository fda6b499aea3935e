/*
 * Shows the signed-in user's profile as a read-only card. The constructor registers ApiClient,
 * ProfileRepo and ProfileController in the tk registry, builds a two-page stack (the loader at
 * index 0, the banded page with the scrolling card at index 1), and asks the controller to load
 * once after the first frame. refresh() rebuilds every field from the controller's profile model;
 * it runs on each controller change and from the theme callback. The static helpers capitalize,
 * nameOf and subtitleOf turn a record, or null, into display text, so refresh() also works before
 * any data arrives.
 */
#include "view/screens/profile/profile_screen.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/controller/profile/profile_controller.h"
#include "data/repo/profile/profile_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/widgets/elided_label.h"
#include "view/components/card_column.h"
#include "view/components/circle_image_widget.h"
#include "view/components/circle_shape_image.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/custom_loader.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The page: a band of 100 in the app-bar colour across the top, the card scrolling over it.
class BandPage : public QWidget {
protected:
    // The whole page is filled with the scaffold colour first and the band second; the band's fill
    // overwrites the top 100 pixels, so this order must stay.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::current().scaffold);
        p.fillRect(QRect(0, 0, width(), 100), AppTheme::current().appBarBackground);
    }
};

// The avatar's circle of 100 with a thin border in the primary colour.
class AvatarCircle : public QWidget {
public:
    AvatarCircle() { setFixedSize(100, 100); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ColorResources::gold, 1.5));
        p.setBrush(Qt::NoBrush);
        // The 1-pixel inset keeps the 1.5-wide stroke inside the widget's rectangle, so the edges
        // of the circle are not clipped.
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The column gets stretch 1, so it takes all width left after the icon and the 12 spacing.
QWidget *infoRow(const QString &icon, CardColumn *column)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The icon in gold on its dark circle.
    layout->addWidget(new CircleShapeImage(icon, ColorResources::gold));
    layout->addWidget(column, 1);
    return row;
}

} // namespace

QString ProfileScreen::capitalize(const QString &text)
{
    // An empty or all-blank text comes back unchanged; for example "  " stays "  " instead of
    // being split and joined.
    if (text.trimmed().isEmpty())
        return text;
    // Splitting at each single blank keeps an empty piece for every extra blank, so the join
    // restores the spacing: "aNNA  maria" gives "aNNA", "", "maria" and then "Anna  Maria".
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

QString ProfileScreen::nameOf(const ClientData *client)
{
    // A null client, or a missing part, gives an empty string. The trim removes the joining blank:
    // a first name "jOHN" with no last name gives "John".
    const QString first = client ? capitalize(client->firstName.value_or(QString())) : QString();
    const QString last = client ? capitalize(client->lastName.value_or(QString())) : QString();
    return (first + QLatin1Char(' ') + last).trimmed();
}

QString ProfileScreen::subtitleOf(const ClientData *client)
{
    // The company name is used as sent, without capitalize, and falls back to the fixed text when
    // there is no client or no company.
    const QString company = client && client->companyName ? *client->companyName : QStringLiteral("NORVEX Workspace");
    QString role;
    // type wins over roleTitle. With neither, role is empty, and the subtitle ends in " - ".
    if (client && client->type)
        role = capitalize(*client->type);
    else if (client && client->roleTitle)
        role = capitalize(*client->roleTitle);
    return company + QStringLiteral(" - ") + role;
}

ProfileScreen::ProfileScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("profileScreen"));
    // Each object is built from the one registered just before it (settings store, then client,
    // then repo), so these three lines must keep this order. m_controller takes the pointer
    // returned by put().
    auto &r = tk::registry();
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    r.put(new ProfileRepo(r.find<ApiClient>()));
    m_controller = r.put(new ProfileController(r.find<ProfileRepo>()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Profile")));

    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->setContentsMargins(0, 0, 0, 0);
    // The loader is index 0 and the page is index 1; refresh() picks between them by these
    // indices.
    m_stack->addWidget(new CustomLoader);

    auto *page = new BandPage;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area is transparent and sits inside BandPage, so the band painted there shows
    // behind the card as it scrolls.
    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("profileScroll"));
    pageLayout->addWidget(scroll);
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(15, 30, 15, 20);

    auto *inner = new QWidget;
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    auto *circle = new AvatarCircle;
    auto *circleLayout = new QHBoxLayout(circle);
    // Margins of 10 inside the 100 circle leave exactly 80 for the 80×80 avatar, centred inside
    // the gold border.
    circleLayout->setContentsMargins(10, 10, 10, 10);
    // Starts with the bare image base URL; refresh() appends the record's avatar file name.
    m_avatar = new CircleImageWidget(80, 80, UrlContainer::profileImgUrl());
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    circleLayout->addWidget(m_avatar);
    top->addWidget(circle);
    auto *names = new QVBoxLayout;
    names->setSpacing(4);
    // Stretches above and below centre the name and subtitle vertically beside the circle.
    names->addStretch(1);
    m_name = new tk::ElidedLabel;
    m_name->setObjectName(QStringLiteral("profileName"));
    // The Ignored horizontal policy lets the label become narrower than its text, so a long name
    // is elided instead of widening the card.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(m_name);
    m_subtitle = new tk::ElidedLabel;
    m_subtitle->setObjectName(QStringLiteral("profileSubtitle"));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(m_subtitle);
    names->addStretch(1);
    top->addLayout(names, 1);
    innerColumn->addLayout(top);
    innerColumn->addSpacing(20);

    m_email = new CardColumn(QStringLiteral("Email"), QString());
    m_email->setObjectName(QStringLiteral("profileEmail"));
    m_phone = new CardColumn(QStringLiteral("Phone"), QString());
    m_phone->setObjectName(QStringLiteral("profilePhone"));
    m_address = new CardColumn(QStringLiteral("Address"), QString());
    m_address->setObjectName(QStringLiteral("profileAddress"));
    innerColumn->addWidget(infoRow(QStringLiteral("assets/images/email.png"), m_email));
    innerColumn->addWidget(new CustomDivider(15));
    innerColumn->addWidget(infoRow(QStringLiteral("assets/images/phone.png"), m_phone));
    innerColumn->addWidget(new CustomDivider(15));
    innerColumn->addWidget(infoRow(QStringLiteral("assets/images/address.png"), m_address));

    auto *card = new CustomCard(inner);
    card->setObjectName(QStringLiteral("profileCard"));
    // The card stops growing at 720 and is centred in wider windows.
    card->setMaximumWidth(720);
    contentColumn->addLayout(look::centeredRow(card));
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    m_stack->addWidget(page);
    column->addWidget(body, 1);

    tk::bind(this, m_controller.data(), [this] { refresh(); });
    AppTheme::follow(this, [this] {
        look::setTextStyle(m_name, AppTheme::current().bodyText, 19, QFont::DemiBold);
        look::setTextStyle(m_subtitle, look::withAlpha(AppTheme::current().bodyText, 0.75), 11, QFont::Light);
        refresh();
    });
    // The lambda captures a copy of the QPointer, not this, so the deferred call checks whether
    // the controller still exists before loading.
    tk::afterFirstFrame(this, [controller = m_controller] {
        if (controller)
            controller->loadData();
    });
}

void ProfileScreen::refresh()
{
    // Without a controller, the widgets keep whatever they last showed.
    if (!m_controller)
        return;
    m_stack->setCurrentIndex(m_controller->isLoading ? 0 : 1);
    const std::optional<ClientData> &data = m_controller->profileModel.data;
    const ClientData *client = data ? &*data : nullptr;
    // With no record or no avatar, the path is only the base URL.
    m_avatar->setImagePath(UrlContainer::profileImgUrl() + (client ? client->avatar.value_or(QString()) : QString()));
    m_name->setText(nameOf(client));
    m_name->setAccessibleName(m_name->text());
    m_subtitle->setText(subtitleOf(client));
    m_subtitle->setAccessibleName(m_subtitle->text());
    m_email->setBody(client ? client->email.value_or(QString()) : QString());
    // A missing phone shows "-". A missing email or address shows an empty body.
    m_phone->setBody(client && client->phone ? *client->phone : QStringLiteral("-"));
    m_address->setBody(client ? client->address.value_or(QString()) : QString());
}
