/*
 * Builds the task inspector's widgets once in the constructor, then keeps them in step with three
 * fields (currentStatusId, isUpdatingStatus and isPosting) through refresh(). A status chip starts
 * updateStatus, and Return in the note field or the Post button starts postComment. Each of these
 * coroutines posts a form to tasks/<id>/<action> through the registered ApiClient, shows the busy
 * state, and reports the outcome in a snackbar. Before its co_await, each coroutine copies what it
 * needs and holds a QPointer to the inspector, so it touches the inspector's members afterwards
 * only if the inspector still exists. retranslate() sets every caption, placeholder and chip
 * title; AppTheme::follow hands it to the widget for later changes.
 */
#include "view/screens/task/task_details_bottom_sheet.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/model/global/action_reply.h"
#include "data/services/api_client.h"
#include "data/services/reply_decoder.h"
#include "data/services/permission_service.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/flow_layout.h"
#include "tk/widgets/html_view.h"
#include "tk/widgets/spinners.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/screens/task/task_look.h"
#include "view/screens/task/task_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A plain-text caption label in the secondary style; its text comes only from retranslate(), so it
// follows the language.
QLabel *caption(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    look::setTextStyle(label, TaskLook::secondaryText, 12, QFont::DemiBold);
    return label;
}

// A white, word-wrapped, plain-text label for a date value; plain text shows any markup in the
// server's value as literal characters.
QLabel *value(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    look::setTextStyle(label, Qt::white, 13, QFont::Medium);
    return label;
}

// The rounded box the description is rendered in.
class DescriptionBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The rect is shrunk by half a pixel on each side, so the 1-pixel antialiased border lands on
    // whole pixels and is not clipped at the widget's edge.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(TaskLook::hairline, 1));
        p.setBrush(QColor(0x1A, 0x1A, 0x1A));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// Only an absent value becomes "-"; a present but empty string stays empty.
QString orDash(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("-"));
}

} // namespace

// Ids 1 to 4 in chip order, translated at every call, so the constructor, retranslate() and
// updateStatus's message all get the current language.
QList<QPair<int, QString>> TaskDetailsBottomSheet::statusTitles()
{
    return {{1, tk::tr("To Do")}, {2, tk::tr("In Progress")}, {3, tk::tr("Review")}, {4, tk::tr("Done")}};
}

// A null task is replaced by an empty Task, so every m_task-> below is valid; m_apiClient stays
// null when no ApiClient is registered.
TaskDetailsBottomSheet::TaskDetailsBottomSheet(TaskRef task, std::function<void()> onUpdated, QWidget *parent)
    : QWidget(parent), m_task(task ? std::move(task) : std::make_shared<const Task>()),
      m_onUpdated(std::move(onUpdated)), m_apiClient(tk::registry().find<ApiClient>())
{
    setObjectName(QStringLiteral("taskDetailsBottomSheet"));
    // An absent status counts as "1", so chip 1 is drawn selected; refresh() compares this string
    // with each chip's id.
    currentStatusId = m_task->statusId.value_or(QStringLiteral("1"));
    noteController = new tk::TextController(this);

    m_header = new BottomSheetHeaderRow(QStringLiteral("Task & Deliverable Inspector"), 12, this);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The title and the priority chip.
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_title = new QLabel(m_task->title.value_or(QString()), body);
    m_title->setObjectName(QStringLiteral("inspectorTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    look::setTextStyle(m_title, Qt::white, 16, QFont::Bold);
    titleRow->addWidget(m_title, 1);
    m_priority = new PriorityChip(body);
    const QString priority = m_task->priorityTitle.value_or(QString());
    m_priority->setChip(priority, priorityColor(m_task->priorityId));
    // With no priority title the chip is hidden, though its colour is still set from
    // priorityColor.
    m_priority->setVisible(!priority.isEmpty());
    titleRow->addWidget(m_priority, 0, Qt::AlignTop);
    column->addLayout(titleRow);
    column->addSpacing(6);

    // The workflow status: four chips, or the spinner while a change is under way.
    m_workflowCaption = caption(body);
    column->addWidget(m_workflowCaption);
    // Page 0 is the chips and page 1 the spinner; refresh() picks the page by index from
    // isUpdatingStatus, so the order of the two addWidget calls matters.
    m_statusArea = new QStackedWidget(body);
    auto *chips = new QWidget;
    auto *flow = new tk::FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[id, title] : statusTitles()) {
        auto *chip = new StatusChip(id, title, ColorResources::taskStatusColor(QString::number(id)), chips);
        // The right is checked at tap time, so a permission that changes later takes effect
        // without rebuilding the chips.
        connect(chip, &QAbstractButton::clicked, this, [this, id = id] {
            if (canUpdateStatus())
                updateStatus(id);
        });
        flow->addWidget(chip);
        m_chips << chip;
    }
    m_statusArea->addWidget(chips);
    auto *busy = new QWidget;
    auto *busyRow = new QHBoxLayout(busy);
    busyRow->setContentsMargins(0, 4, 0, 4);
    m_statusSpinner = new tk::DotsSpinner(ColorResources::gold, 28, 1400, busy);
    m_statusSpinner->setObjectName(QStringLiteral("statusSpinner"));
    busyRow->addWidget(m_statusSpinner);
    busyRow->addStretch(1);
    m_statusArea->addWidget(busy);
    column->addWidget(m_statusArea);

    column->addWidget(new CustomDivider(6, body));

    // The description.
    m_objectiveCaption = caption(body);
    column->addWidget(m_objectiveCaption);
    auto *box = new DescriptionBox(body);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 10, 12, 10);
    m_description = new tk::HtmlView(box);
    m_description->setObjectName(QStringLiteral("inspectorDescription"));
    m_description->setBaseStyle({.color = Qt::white, .pixelSize = 13, .lineHeight = 1.4});
    m_description->setElementStyles(descriptionStyles());
    // The description is rendered as HTML, with headings and "strong" styled by
    // descriptionStyles().
    m_description->setHtml(descriptionHtml(*m_task));
    boxLayout->addWidget(m_description);
    column->addWidget(box);

    column->addWidget(new CustomDivider(6, body));

    // The dates: start at the start, deadline at the end.
    auto *dates = new QGridLayout;
    dates->setHorizontalSpacing(12);
    dates->setVerticalSpacing(4);
    m_startCaption = caption(body);
    dates->addWidget(m_startCaption, 0, 0);
    m_startDate = value(body);
    m_startDate->setObjectName(QStringLiteral("inspectorStartDate"));
    m_startDate->setText(orDash(m_task->startDate));
    dates->addWidget(m_startDate, 1, 0);
    m_deadlineCaption = caption(body);
    m_deadlineCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dates->addWidget(m_deadlineCaption, 0, 1);
    m_deadline = value(body);
    m_deadline->setObjectName(QStringLiteral("inspectorDeadline"));
    m_deadline->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_deadline->setText(orDash(m_task->deadline));
    dates->addWidget(m_deadline, 1, 1);
    column->addLayout(dates);

    column->addWidget(new CustomDivider(6, body));

    // The note.
    m_noteCaption = caption(body);
    column->addWidget(m_noteCaption);
    auto *noteRow = new QHBoxLayout;
    noteRow->setSpacing(8);
    m_note = new QLineEdit(body);
    m_note->setObjectName(QStringLiteral("taskNoteField"));
    m_note->setMinimumHeight(38);
    // The field is bound to noteController; postComment reads and clears the note through the
    // controller, not the field.
    tk::bindText(m_note, noteController);
    // Return and Post both call postComment, whose isPosting check ignores a second post while one
    // is pending.
    connect(m_note, &QLineEdit::returnPressed, this, [this] { postComment(); });
    noteRow->addWidget(m_note, 1);
    m_post = new GoldButton(QString(), body);
    m_post->setObjectName(QStringLiteral("taskNotePostButton"));
    m_post->setMinimumHeightHint(38);
    m_post->setMinimumWidth(72);
    connect(m_post, &QAbstractButton::clicked, this, [this] { postComment(); });
    noteRow->addWidget(m_post);
    column->addLayout(noteRow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(new CustomCard(body, this));

    // The captions, placeholder, Post label and chip titles are set only in retranslate(), which
    // AppTheme::follow registers for this widget.
    AppTheme::follow(this, [this] { retranslate(); });
    // Sets the first chip selection, the cursors, the chip page and the button's idle state.
    refresh();
}

void TaskDetailsBottomSheet::retranslate()
{
    setAccessibleName(tk::tr("Task & Deliverable Inspector"));
    m_workflowCaption->setText(tk::tr("Workflow Status:"));
    m_objectiveCaption->setText(tk::tr("Objective & Details:"));
    m_startCaption->setText(tk::tr("Start Date:"));
    m_deadlineCaption->setText(tk::tr("Deadline:"));
    m_noteCaption->setText(tk::tr("Add Task Note / Update:"));
    m_note->setPlaceholderText(tk::tr("Type an activity update or comment..."));
    m_note->setAccessibleName(tk::tr("Add Task Note / Update:"));
    m_post->setText(tk::tr("Post"));
    // Each chip looks up its title by id in one fresh list; a chip whose id is not in the list
    // keeps its old text.
    const QList<QPair<int, QString>> titles = statusTitles();
    for (StatusChip *chip : m_chips)
        for (const auto &[id, title] : titles)
            if (id == chip->statusId())
                chip->setText(title);
    // A task without a description says so in the current language.
    if (!m_task->description)
        m_description->setHtml(descriptionHtml(*m_task));
}

TaskDetailsBottomSheet::~TaskDetailsBottomSheet() = default;

// Asks PermissionService at every call; nothing is cached.
bool TaskDetailsBottomSheet::canUpdateStatus()
{
    return PermissionService::allows(QStringLiteral("tasks"), QStringLiteral("update"));
}

// Ids "1" to "4" map to fixed colours; any other id, such as "5" or "", gets the blue fallback.
QColor TaskDetailsBottomSheet::priorityColor(const std::optional<QString> &priorityId)
{
    const QString id = priorityId.value_or(QStringLiteral("1"));
    if (id == QLatin1String("1"))
        return QColor(0x11, 0x11, 0x11);
    if (id == QLatin1String("2"))
        return QColor(0xF5, 0x9E, 0x0B);
    if (id == QLatin1String("3"))
        return QColor(0x8B, 0x5C, 0xF6);
    if (id == QLatin1String("4"))
        return QColor(0xEF, 0x44, 0x44);
    return QColor(0x3B, 0x82, 0xF6);
}

QHash<QString, tk::HtmlTextStyle> TaskDetailsBottomSheet::descriptionStyles()
{
    const tk::HtmlTextStyle heading{.color = QColor(0xD4, 0xAF, 0x37), .weight = QFont::Bold};
    return {{QStringLiteral("h2"), heading},
            {QStringLiteral("h3"), heading},
            {QStringLiteral("strong"), {.color = QColor(0xF5, 0x9E, 0x0B)}}};
}

// Only the fallback paragraph is HTML-escaped, so a translation containing "<" or "&" shows as
// text; the task's own description is passed on unchanged as HTML.
QString TaskDetailsBottomSheet::descriptionHtml(const Task &task)
{
    return task.description.value_or(QStringLiteral("<p>") + tk::tr("No description provided.").toHtmlEscaped() +
                                     QStringLiteral("</p>"));
}

// The base URL, then "tasks/", the id as a path segment, "/" and the action; for example, id "42"
// with "status" gives <base>tasks/42/status. An absent id gives an empty segment.
QString TaskDetailsBottomSheet::taskUrl(const QString &action) const
{
    return UrlContainer::baseUrl() + QStringLiteral("tasks/") + UrlContainer::pathSegment(m_task->id.value_or(QString())) +
           QLatin1Char('/') + action;
}

// Derives everything that changes from the three state fields; each change to them is followed by
// a call here.
void TaskDetailsBottomSheet::refresh()
{
    const bool allowed = canUpdateStatus();
    for (StatusChip *chip : m_chips) {
        // Compared as strings: currentStatusId "2" selects chip 2, while "02" would select none.
        chip->setSelectedChip(QString::number(chip->statusId()) == currentStatusId);
        chip->setCursor(allowed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    m_statusArea->setCurrentIndex(isUpdatingStatus ? 1 : 0);
    m_post->setBusy(isPosting);
}

// A tap on the current status, or any tap while a change is pending, does nothing, so an inspector
// has at most one status request at a time.
QCoro::Task<> TaskDetailsBottomSheet::updateStatus(int statusId)
{
    const QString id = QString::number(statusId);
    if (id == currentStatusId || isUpdatingStatus)
        co_return;
    // The title is taken before the await, in the language of the moment; it stays empty for an id
    // outside 1 to 4.
    QString title;
    for (const QPair<int, QString> &chipTitle : statusTitles())
        if (chipTitle.first == statusId)
            title = chipTitle.second;
    // What the rest needs once the inspector may be gone.
    const QPointer<TaskDetailsBottomSheet> self(this);
    const std::function<void()> onUpdated = m_onUpdated;
    const QPointer<ApiClient> api = m_apiClient;
    const QString url = taskUrl(QStringLiteral("status"));
    const FormBody body{{QStringLiteral("status_id"), id}};

    // The busy flag and the spinner page are set before the await, and the end of the coroutine
    // undoes them on every path while the inspector lives.
    isUpdatingStatus = true;
    refresh();
    ResponseModel reply;
    // With no ApiClient the request is skipped, and the default reply goes through the same checks
    // as a failed one.
    if (api)
        reply = co_await api->request(url, QStringLiteral("post"), body, {.passHeader = true});
    // Only a 200 with a non-empty JSON body is decoded; anything else shows reply.failureText with
    // the default message.
    if (reply.statusCode == 200 && !reply.responseJson.isEmpty()) {
        try {
            // readReply may throw; the catch below shows the exception's message.
            const ActionReply result = readReply<ActionReply>(reply);
            if (result.success) {
                // currentStatusId changes only after the server confirms, and only while the
                // inspector exists; the snackbar and onUpdated run either way, using the copies
                // taken before the await.
                if (self) {
                    currentStatusId = id;
                    refresh();
                }
                CustomSnackBar::success({tk::tr("Status updated to ") + title});
                if (onUpdated)
                    onUpdated();
            } else {
                // success false shows the server's message, or the default message when the reply
                // has none.
                CustomSnackBar::error({result.messageOr(tk::tr("Could not update status."))});
            }
        } catch (const std::exception &e) {
            CustomSnackBar::error({tk::tr("Status update error: ") + QString::fromUtf8(e.what())});
        }
    } else {
        CustomSnackBar::error({reply.failureText(tk::tr("Failed to update task status."))});
    }
    // Members of a destroyed inspector must not be written, so the reset is skipped once it is
    // gone.
    if (self) {
        isUpdatingStatus = false;
        refresh();
    }
}

// The note is trimmed, so a note of only blanks posts nothing; a call while a post is pending
// returns at once.
QCoro::Task<> TaskDetailsBottomSheet::postComment()
{
    const QString note = noteController->text().trimmed();
    if (note.isEmpty() || isPosting)
        co_return;
    const QPointer<TaskDetailsBottomSheet> self(this);
    const QPointer<ApiClient> api = m_apiClient;
    const QString url = taskUrl(QStringLiteral("comment"));
    // The note travels in the form field "description".
    const FormBody body{{QStringLiteral("description"), note}};

    isPosting = true;
    refresh();
    ResponseModel reply;
    if (api)
        reply = co_await api->request(url, QStringLiteral("post"), body, {.passHeader = true});
    try {
        // A bad status, an empty body and success false all take the same error path; a throw from
        // readReply goes to the catch.
        const bool posted = reply.statusCode == 200 && !reply.responseJson.isEmpty() &&
                            readReply<ActionReply>(reply).success;
        if (posted) {
            // The field is cleared only after a confirmed post, so a failed note stays for another
            // try; once the inspector is gone its controller is gone too and is not touched.
            if (self)
                noteController->clear();
            CustomSnackBar::success({tk::tr("Comment logged on task!")});
        } else {
            CustomSnackBar::error({reply.failureText(tk::tr("Could not add comment."))});
        }
    } catch (const std::exception &e) {
        CustomSnackBar::error({tk::tr("Error adding comment: ") + QString::fromUtf8(e.what())});
    }
    if (self) {
        isPosting = false;
        refresh();
    }
}
