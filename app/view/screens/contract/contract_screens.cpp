/*
 * Builds the contracts list and the single-contract details page on top of the shared CRM list and
 * details screens. listSetup gives the list screen a controller, a loader and a row factory, and
 * the factory turns each contract in the controller's model into a card through
 * ContractCard::contentOf. The details screen lays out a header, a short divider, four text lines
 * and a rounded card that holds an HTML view, then passes fill to start. Both screens get their
 * controller from crm::registerChain with the contract repo and controller types.
 */
#include "view/screens/contract/contract_screens.h"

#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/contract/contract_controller.h"
#include "tk/bidi.h"
#include "tk/translations.h"
#include "tk/widgets/html_view.h"
#include "view/components/look.h"
#include "view/components/record_details.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Both lambdas capture the raw controller pointer, so the controller must outlive the list screen;
// load passes the shouldLoad flag to initialData unchanged.
CrmListSetup listSetup(ContractController *c)
{
    return {.objectName = QStringLiteral("contractsScreen"),
            .title = QStringLiteral("Contracts"),
            .detailsRoute = RouteHelper::contractDetailsScreen,
            .emptyStatePulls = false,
            .controller = c,
            .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
            .rows = [c] {
                // The currency prefix is recomputed from currencySymbol each time rows is called,
                // so a changed symbol shows on the next row build.
                return CardRows::of(c->contractsModel, crm::currencyOf(c->currencySymbol), &ContractCard::contentOf);
            }};
}

// One helper is used for both the cards and the details header, so their status text always
// matches.
QString contractStatus(const tk::json::Text &status)
{
    return StatusLabel::of(status, StatusLabel::Underscores::Kept);
}

// A grey line that ends 150 before the page's end.
class ShortDivider : public QWidget {
public:
    ShortDivider() { setFixedHeight(11); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The length clamps at 0, so a widget narrower than 150 draws nothing; in right-to-left
        // layouts the line is anchored at the right edge, e.g. width 400 gives length 250 drawn
        // from x 150.
        const int length = std::max(0, width() - 150);
        const int x = layoutDirection() == Qt::RightToLeft ? width() - length : 0;
        p.fillRect(QRect(x, 5, length, 1), QColor(0x55, 0x55, 0x55));
    }
};

// The rounded card of the content: the theme's card colour, radius 8, a soft grey shadow.
class ContentCard : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The insets keep the shadow inside the widget: at height 100 the box ends at 96, and the
        // shadow, moved down 3 and grown by 1, ends exactly at 100.
        const QRectF box = QRectF(rect()).adjusted(2, 1, -2, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xBD, 0xBD, 0xBD, 26));
        // The shadow is painted first at alpha 26, so the card painted over it leaves only its
        // side and lower rims visible.
        p.drawRoundedRect(box.translated(0, 3).adjusted(-1, -1, 1, 1), 9, 9);
        p.setBrush(AppTheme::current().card);
        p.drawRoundedRect(box, 8, 8);
    }
};

} // namespace

RecordCard ContractCard::contentOf(const Contract &contract, const QString &currency)
{
    RecordCard card;
    // Missing optional fields fall back to empty strings, so a sparse contract still yields a full
    // card.
    card.id = contract.id.value_or(QString());
    // The edge is the one static colour, so it never depends on the status; only the status text
    // colour does.
    card.edge = edge;
    const QColor secondary = RecordCard::secondaryText();
    const QColor statusColour = ColorResources::contractStatusColor(contract.status.value_or(QString()));
    card.rows = {
        CardRow::texts({contract.title.value_or(QString()), 14}, {currency + contract.contractValue.value_or(QString()), 13}),
        CardRow::gap(9),
        CardRow::texts({contract.note.value_or(QString()), 11, QFont::Normal, secondary},
                       {contractStatus(contract.status), 11, QFont::Normal, statusColour}),
        CardRow::divider(10),
        CardRow::texts({contract.companyName.value_or(QString()), 11, QFont::Normal, secondary, QStringLiteral("account_circle")},
                       {contract.contractDate.value_or(QString()), 11, QFont::Normal, secondary,
                        QStringLiteral("calendar_today")}),
    };
    return card;
}

ContractsScreen::ContractsScreen(QWidget *parent)
    : CrmListScreen(listSetup(crm::registerChain<ContractRepo, ContractController>()), parent)
{
}

ContractDetailsScreen::ContractDetailsScreen(const QString &contractId, QWidget *parent)
    : ContractDetailsScreen(contractId, crm::registerChain<ContractRepo, ContractController>(), parent)
{
}

ContractDetailsScreen::ContractDetailsScreen(const QString &id, ContractController *c, QWidget *parent)
    : CrmDetailsScreen({.objectName = QStringLiteral("contractDetailsScreen"),
                        .title = QStringLiteral("Contract Details"),
                        .id = id,
                        .pulls = false,
                        .controller = c,
                        .load = [c, id] { return c->loadContractDetails(id); }},
                       parent),
      m_controller(c)
{
    QVBoxLayout *page = pageLayout();
    m_header = new DetailsHeader(14, 13, true);
    page->addWidget(m_header);
    page->addWidget(new ShortDivider);
    // The order of these names must match the indices fill writes: 0 value, 1 start date, 2 end
    // date, 3 note.
    const char *names[] = {"contractValueLine", "contractStartLine", "contractEndLine", "contractNoteLine"};
    for (int i = 0; i < 4; ++i) {
        // The spacing goes only between lines, never before the first one.
        if (i > 0)
            page->addSpacing(11);
        // Only the value line is built at medium weight, size 11; the other lines use size 12.
        QLabel *line = i == 0 ? details::label(QString::fromLatin1(names[i]), 11, QFont::Medium)
                              : details::label(QString::fromLatin1(names[i]), 12);
        page->addWidget(line);
        m_lines.push_back(line);
    }
    page->addSpacing(15);
    auto *card = new ContentCard;
    card->setObjectName(QStringLiteral("contractContentCard"));
    auto *inside = new QVBoxLayout(card);
    inside->setContentsMargins(17, 16, 17, 19);
    m_content = new tk::HtmlView;
    m_content->setObjectName(QStringLiteral("contractContent"));
    inside->addWidget(m_content);
    page->addWidget(card);
    // fill returns early while no details are held, so this call is harmless before loading
    // finishes.
    start([this] { fill(); });
}

QWidget *ContractDetailsScreen::build(const QVariant &argument)
{
    return new ContractDetailsScreen(RouteHelper::idArgument(argument));
}

void ContractDetailsScreen::fill()
{
    // When the model holds nothing, no widget is touched and the earlier text stays.
    const std::optional<ContractDetails> &held = m_controller->contractDetailsModel.data;
    if (!held)
        return;
    const ContractDetails &contract = *held;
    const QString currency = crm::currencyOf(m_controller->currencySymbol);
    m_header->set(contract.title.value_or(QString()), contractStatus(contract.status),
                  ColorResources::contractStatusColor(contract.status.value_or(QString())));
    const QString separator = QStringLiteral(": ");
    m_lines[0]->setText(tk::tr("Contract Value") + separator + currency + contract.contractValue.value_or(QString()));
    m_lines[1]->setText(tk::tr("Start Date") + separator + contract.contractDate.value_or(QString()));
    m_lines[2]->setText(tk::tr("End Date") + separator + contract.validUntil.value_or(QString()));
    // The note is isolated so user text in the opposite direction cannot reorder the label and
    // separator.
    tk::bidi::setText(m_lines[3], tk::tr("Note") + separator + tk::bidi::isolated(contract.note.value_or(QString())));
    const AppTheme::Data &theme = AppTheme::current();
    look::setTextColor(m_lines[0], theme.bodyText);
    // The theme's current colours and sizes are read on every fill, not fixed at construction.
    for (int i = 1; i < 4; ++i)
        look::setTextStyle(m_lines[i], theme.bodySmall.color, theme.bodySmall.pixelSize, theme.bodySmall.weight);
    const QString html = contract.content.value_or(QString());
    // Skipping an unchanged HTML string keeps repeated fills from reloading the view.
    if (html != m_content->html())
        m_content->setHtml(html);
}
