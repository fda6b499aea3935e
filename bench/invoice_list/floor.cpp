// The invoice-list benchmark's floor: a minimal Qt list of the same rows, a program that links
// only Qt and Boost.JSON and is started and timed as the client's list is. A painted QListView
// whose rows hold all 58 keys of every invoice as texts, read with Boost.JSON from the reply
// the local server in the parent sends, and six texts of each row drawn on a plain box.
//
//   norvex-bench-invoice-list-floor URL TOKEN SCROLL

#include "../floor_json.h"
#include "../rows_model.h"
#include "list_probe.h"

#include <QApplication>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStyledItemDelegate>
#include <array>
#include <boost/json.hpp>
#include <vector>

namespace {

namespace bj = boost::json;

// The keys of an invoice as the server sends them, in its order.
constexpr std::array<const char *, 58> kKeys = {
    "id", "type", "client_id", "project_id", "bill_date", "due_date", "note", "labels", "last_email_sent_date",
    "status", "tax_id", "tax_id2", "tax_id3", "recurring", "recurring_invoice_id", "repeat_every", "repeat_type",
    "no_of_cycles", "next_recurring_date", "no_of_cycles_completed", "due_reminder_date",
    "recurring_reminder_date", "discount_amount", "discount_amount_type", "discount_type", "cancelled_at",
    "cancelled_by", "files", "company_id", "estimate_id", "main_invoice_id", "subscription_id", "invoice_total",
    "invoice_subtotal", "discount_total", "tax", "tax2", "tax3", "deleted", "order_id", "display_id", "number_year",
    "number_sequence", "currency", "currency_symbol", "company_name", "project_title", "credit_note_id",
    "credit_note_display_id", "main_invoice_display_id", "recurring_invoice_display_id", "invoice_value",
    "payment_received", "tax_percentage", "tax_percentage2", "tax_percentage3", "cancelled_by_user",
    "labels_list"};

using Row = std::array<QString, kKeys.size()>;

// Looks a key up in kKeys by a plain scan, at compile time for the constants below: "id" gives 0,
// "due_date" 5 and "display_id" 40; a key not in the list gives -1.
constexpr int keyIndex(std::string_view key)
{
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (kKeys[i] == key)
            return int(i);
    return -1;
}
// The seven keys the delegate draws, found once as indices into a Row.
constexpr int kNumber = keyIndex("display_id"), kTotal = keyIndex("invoice_total"),
              kProject = keyIndex("project_title"), kNote = keyIndex("note"), kStatus = keyIndex("status"),
              kCompany = keyIndex("company_name"), kDue = keyIndex("due_date");
// A key missing from kKeys would give -1 and index before the row; this check stops the build
// instead.
static_assert(kNumber >= 0 && kTotal >= 0 && kProject >= 0 && kNote >= 0 && kStatus >= 0 && kCompany >= 0 &&
              kDue >= 0);

// Only the invoice number is given as display data; the delegate reads the whole row from `rows`
// itself.
class RowModel : public bench::RowsModel<Row> {
public:
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(rows[size_t(index.row())][kNumber]) : QVariant();
    }
};

class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(const RowModel *model) : m_model(model) {}
    // Every row is the same 110 pixels high whatever its texts, which is what setUniformItemSizes
    // in main relies on.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {300, 110}; }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Row &row = m_model->rows[size_t(index.row())];
        // Inset 15 on each side and 10 below, so rows stand apart: a 1280x110 rect gives a
        // 1250x100 box.
        const QRect box = option.rect.adjusted(15, 0, -15, -10);
        p->fillRect(box, QColor(0x22, 0x22, 0x22));
        // A 5-pixel accent stripe down the box's left edge.
        p->fillRect(QRect(box.left(), box.top(), 5, box.height()), QColor(0x3B, 0x82, 0xF6));
        p->setPen(Qt::white);
        // Box 100 high leaves inner 70, so third is 23 and the three lines start 0, 23 and 46
        // pixels down.
        const QRect inner = box.adjusted(20, 15, -15, -15);
        const int third = inner.height() / 3;
        auto line = [&](int k) { return QRect(inner.left(), inner.top() + k * third, inner.width(), third); };
        const QString &projectTitle = row[kProject];
        p->drawText(line(0), Qt::AlignLeft, row[kNumber]);
        p->drawText(line(0), Qt::AlignRight, QStringLiteral("Rs.") + row[kTotal]);
        // The project's title, or the note when the invoice has no project title.
        p->drawText(line(1), Qt::AlignLeft, projectTitle.isEmpty() ? row[kNote] : projectTitle);
        p->drawText(line(1), Qt::AlignRight, row[kStatus]);
        p->drawText(line(2), Qt::AlignLeft, row[kCompany]);
        p->drawText(line(2), Qt::AlignRight, row[kDue]);
    }

private:
    const RowModel *m_model;
};

// Every key of the row as text: strings as they are, other values as JSON, null as nothing.
Row rowOf(const bj::object &o)
{
    // Keys absent from the object, or null, stay empty texts.
    Row row;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        row[i] = bench::textOf(o.if_contains(kKeys[i]));
    return row;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    QApplication app(argc, argv);
    const QString url = QString::fromLocal8Bit(argv[1]);
    const QByteArray token = argv[2];
    const bool scroll = QByteArray(argv[3]) == "1";
    QNetworkAccessManager network;
    RowModel model;
    QListView view;
    view.setModel(&model);
    view.setItemDelegate(new RowDelegate(&model));
    // Lets the view take one row's size for all of them instead of asking each row.
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(1280, 720);
    view.show();
    // Not called here: it is handed to the probe, which decides when the request goes out.
    auto load = [&] {
        QNetworkRequest request(QUrl(url + QStringLiteral("/customersapi/invoices")));
        request.setRawHeader("Authorization", "Bearer " + token);
        request.setRawHeader("X-Tenant-Slug", "demo");
        QNetworkReply *reply = network.get(request);
        // Captures the model by reference; it lives on main's stack until app.exec() returns.
        QObject::connect(reply, &QNetworkReply::finished, [&model, reply] {
            const QByteArray body = reply->readAll();
            // The whole body is parsed at once, and rows are built from the "data" array in the
            // server's order.
            const bj::value json = bj::parse(std::string_view(body.constData(), size_t(body.size())));
            std::vector<Row> rows;
            for (const bj::value &v : json.at("data").as_array())
                rows.push_back(rowOf(v.as_object()));
            // All rows go to the model in a single call once every invoice is read.
            model.setRows(std::move(rows));
            reply->deleteLater();
        });
    };
    // The list counts as showing its content once it has at least one row; a reply with an empty
    // "data" array never satisfies this.
    bench::ListProbe probe([&view] { return &view; }, [&model] { return !model.rows.empty(); }, scroll, load);
    app.installEventFilter(&probe);
    return app.exec();
}
