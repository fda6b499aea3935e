/*
 * Builds the invoice details screen: a line-items page of header, fields, items and totals, then a
 * payments card, a note card and a fiscal block. The fiscal block stays hidden unless the invoice
 * carries a fiscal number. The controller loads the details through the load lambda given to
 * CrmDetailsScreen, and fill, the callback handed to start, copies the controller's held details
 * into every widget. Payment rows are rebuilt only when their count changes and are updated in
 * place otherwise.
 */
#include "view/screens/invoice/invoice_details_screen.h"

#include "core/helper/date_converter.h"
#include "core/route/route_helper.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/controller/invoice/invoice_controller.h"
#include "tk/translations.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/record_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kFiscalGreen(0x16, 0xA3, 0x4A);
const QColor kFiscalText(0x14, 0x53, 0x2D);

// The light green panel of the fiscal block.
class FiscalPanel : public QWidget {
protected:
    // Draws the pale green rounded panel behind the fiscal texts, inset half a pixel so its border
    // is not clipped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xBB, 0xF7, 0xD0), 1));
        p.setBrush(QColor(0xF0, 0xFD, 0xF4));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

class WhiteBox : public QWidget {
protected:
    // A plain white fill behind the QR code, with boxLayout's 8-pixel margins giving it a white
    // frame on the green panel.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
    }
};

} // namespace

InvoicePayment::InvoicePayment(const InvoiceDetailsPayment &payment, const QString &currency, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invoicePayment"));
    m_note = details::label(QStringLiteral("paymentNote"), 14);
    m_amount = details::label(QStringLiteral("paymentAmount"), 13);
    // The amount stays on one line at the trailing edge, so it sits opposite the note in either
    // reading direction.
    m_amount->setWordWrap(false);
    m_amount->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_method = new IconText(QStringLiteral("payments"), RecordCard::secondaryText());
    m_method->label()->setObjectName(QStringLiteral("paymentMethod"));
    m_date = new IconText(QStringLiteral("calendar_today"), RecordCard::secondaryText());
    m_date->label()->setObjectName(QStringLiteral("paymentDate"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(m_note, 1);
    top->addWidget(m_amount);
    column->addLayout(top);
    column->addWidget(new CustomDivider(10));
    column->addLayout(details::spreadRow(m_method, m_date));
    set(payment, currency);
}

void InvoicePayment::set(const InvoiceDetailsPayment &payment, const QString &currency)
{
    m_note->setText(payment.note.value_or(QString()));
    // The currency is prefixed even when the amount is missing, so the label then shows the symbol
    // alone.
    m_amount->setText(currency + payment.amount.value_or(QString()));
    m_method->setText(payment.paymentMethodTitle.value_or(QString()));
    m_date->setText(DateConverter::formatValidityDate(payment.createdAt.value_or(QString())));
    // Colours are reapplied from the current theme on every set, so a reused row picks up the
    // theme in use at refresh time.
    const AppTheme::Data &theme = AppTheme::current();
    look::setTextColor(m_note, theme.bodyText);
    look::setTextColor(m_amount, theme.bodyText);
    look::setTextColor(m_method->label(), RecordCard::secondaryText());
    look::setTextColor(m_date->label(), RecordCard::secondaryText());
}

// The card starts with no child; the finished panel is handed over by setChild at the end of the
// constructor.
FiscalInvoiceBlock::FiscalInvoiceBlock(QWidget *parent) : CustomCard(nullptr, parent)
{
    setObjectName(QStringLiteral("fiscalInvoiceBlock"));
    auto *panel = new FiscalPanel;
    panel->setObjectName(QStringLiteral("fiscalPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);

    auto *title = details::label(QStringLiteral("fiscalTitle"), 13, QFont::DemiBold, kFiscalText);
    title->setWordWrap(false);
    title->setText(QStringLiteral("FBR Tier-1 Fiscal Invoice"));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addStretch(1);
    titleRow->addWidget(new tk::IconLabel(QStringLiteral("verified"), kFiscalGreen, 18), 0, Qt::AlignVCenter);
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    column->addSpacing(8);

    m_usin = details::label(QStringLiteral("fiscalUsin"), 12, QFont::Medium, kFiscalText);
    m_usin->setAlignment(Qt::AlignCenter);
    // The fiscal number can be selected with the mouse, so it can be copied.
    m_usin->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_usin);

    // The QR box and the hint share one container, so set can show or hide both with one call.
    m_qrPart = new QWidget;
    auto *qrColumn = new QVBoxLayout(m_qrPart);
    qrColumn->setContentsMargins(0, 12, 0, 0);
    qrColumn->setSpacing(0);
    auto *box = new WhiteBox;
    box->setObjectName(QStringLiteral("fiscalQrBox"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    // The picture is a fixed qrSize square, 140 by 140.
    m_qr = new tk::GuardedSvgPicture(QSize(qrSize, qrSize));
    m_qr->setObjectName(QStringLiteral("fiscalQrCode"));
    m_qr->setAccessibleName(QStringLiteral("FBR QR code"));
    boxLayout->addWidget(m_qr);
    qrColumn->addWidget(box, 0, Qt::AlignHCenter);
    qrColumn->addSpacing(8);
    auto *hint = details::label(QStringLiteral("fiscalHint"), 11, QFont::Normal, kFiscalText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setText(QStringLiteral("Verify via FBR Tax Asaan Mobile App"));
    qrColumn->addWidget(hint);
    column->addWidget(m_qrPart);

    setChild(panel);
}

void FiscalInvoiceBlock::set(const QString &usin, const QString &qrSvg)
{
    // The label always gets the prefix, so it is never blank once set runs.
    m_usin->setText(QStringLiteral("FBR USIN: ") + usin);
    // An empty SVG hides the code and its hint; setSvg still receives the empty string.
    m_qrPart->setVisible(!qrSvg.isEmpty());
    m_qr->setSvg(qrSvg);
}

InvoiceDetailsScreen::InvoiceDetailsScreen(const QString &invoiceId, QWidget *parent)
    : InvoiceDetailsScreen(invoiceId, crm::registerChain<InvoiceRepo, InvoiceController>(), parent)
{
}

InvoiceDetailsScreen::InvoiceDetailsScreen(const QString &id, InvoiceController *c, QWidget *parent)
    : CrmDetailsScreen({.objectName = QStringLiteral("invoiceDetailsScreen"),
                        .title = QStringLiteral("Invoice Details"),
                        .id = id,
                        .pulls = true,
                        .controller = c,
                        .load = [c, id] { return c->loadInvoiceDetails(id); }},
                       parent),
      invoiceId(id), m_controller(c),
      m_page(pageLayout(), QStringLiteral("invoiceFields"),
             {{QStringLiteral("Company Name"), QStringLiteral("Project")},
              {QStringLiteral("Invoice Date"), QStringLiteral("Due Date")}})
{
    QVBoxLayout *page = pageLayout();
    page->addWidget(sectionHeading(QStringLiteral("Payments"), QStringLiteral("paymentsHeading")));
    auto *payments = new QWidget;
    m_paymentsColumn = new QVBoxLayout(payments);
    m_paymentsColumn->setContentsMargins(0, 0, 0, 0);
    m_paymentsColumn->setSpacing(0);
    m_paymentsCard = new CustomCard(payments);
    m_paymentsCard->setObjectName(QStringLiteral("paymentsCard"));
    page->addWidget(m_paymentsCard);
    page->addSpacing(10);
    m_note = new NoteCard;
    page->addWidget(m_note);

    m_fiscalPart = new QWidget;
    auto *fiscalColumn = new QVBoxLayout(m_fiscalPart);
    fiscalColumn->setContentsMargins(0, 10, 0, 0);
    m_fiscal = new FiscalInvoiceBlock;
    fiscalColumn->addWidget(m_fiscal);
    // Hidden until fill finds a fiscal number on the invoice.
    m_fiscalPart->hide();
    page->addWidget(m_fiscalPart);

    // fill is handed to start as the callback that populates the widgets.
    start([this] { fill(); });
}

QWidget *InvoiceDetailsScreen::build(const QVariant &argument)
{
    // The route factory turns its argument into an id through idArgument.
    return new InvoiceDetailsScreen(RouteHelper::idArgument(argument));
}

void InvoiceDetailsScreen::fill()
{
    const std::optional<InvoiceDetails> &held = m_controller->invoiceDetailsModel.data;
    // With no details held, every widget keeps what it shows.
    if (!held)
        return;
    const InvoiceDetails &invoice = *held;
    const QString currency = crm::currencyOf(m_controller->currencySymbol);

    m_page.header->set(invoice.displayId.value_or(QString()),
                       StatusLabel::of(invoice.status, StatusLabel::Underscores::ToBlanks),
                       ColorResources::invoiceStatusColor(invoice.status.value_or(QString())));
    // A missing project or due date shows "-", while a missing company or bill date shows an empty
    // field.
    m_page.fields->setValues(0, invoice.companyName.value_or(QString()), invoice.projectTitle.value_or(QStringLiteral("-")));
    m_page.fields->setValues(1, invoice.billDate.value_or(QString()), invoice.dueDate.value_or(QStringLiteral("-")));
    m_page.items->setLines(LineItemsCard::linesOf(invoice.items), currency);

    // The discount and both tax percentages go to amountRows, which builds the rows above the
    // closing one.
    QList<TotalsBlock::Row> rows = LineItemsPage::amountRows(
        *m_controller, currency, {invoice.discountAmount, invoice.taxPercentage, invoice.taxPercentage2});
    TotalsBlock::Row closing{tk::tr("Total"), currency + invoice.invoiceValue.value_or(QString()), 0,
                             QStringLiteral("totalRow")};
    // Without a received payment the block closes on the invoice total. With one, it adds a Total
    // Paid row and closes on the balance, shown as "-" when the controller has no balance text.
    if (invoice.paymentReceived) {
        rows.push_back({tk::tr("Total Paid"), currency + *invoice.paymentReceived, 10, QStringLiteral("totalPaidRow")});
        const std::optional<QString> balance = m_controller->balanceDueText();
        closing = {tk::tr("Balance Due"), balance ? currency + *balance : QStringLiteral("-"), 0,
                   QStringLiteral("balanceDueRow")};
    }
    m_page.totals->setRows(rows, closing);

    fillPayments(invoice.payments, currency);
    m_note->setNote(invoice.note);

    const QString usin = invoice.fbrInvoiceNumber.value_or(QString());
    // With no fiscal number the block is hidden and set is skipped, so its earlier texts stay
    // behind the hidden part.
    m_fiscalPart->setVisible(!usin.isEmpty());
    if (!usin.isEmpty())
        m_fiscal->set(usin, invoice.fbrQrSvg.value_or(QString()));
}

void InvoiceDetailsScreen::fillPayments(const std::optional<QList<InvoiceDetailsPayment>> &payments,
                                        const QString &currency)
{
    const QList<InvoiceDetailsPayment> list = payments.value_or(QList<InvoiceDetailsPayment>());
    // Example: 3 rows and 3 payments means three in-place updates, while 3 rows and 4 payments
    // means a rebuild of every row. A missing list counts as empty, so it clears any existing
    // rows.
    if (list.size() != m_payments.size()) {
        look::emptyLayout(m_paymentsColumn);
        m_payments.clear();
        for (int i = 0; i < list.size(); ++i) {
            // Dividers go between rows only, never before the first.
            if (i > 0)
                m_paymentsColumn->addWidget(new CustomDivider(10));
            auto *row = new InvoicePayment(list[i], currency);
            m_paymentsColumn->addWidget(row);
            m_payments.push_back(row);
        }
        return;
    }
    for (int i = 0; i < list.size(); ++i)
        m_payments[i]->set(list[i], currency);
}
