/*
 * Builds the sheet that collects a task's title, priority, deadline and objectives and posts them
 * to the "tasks" endpoint. The input lives in public members (the two text controllers, deadline,
 * priorityId, isSubmitting), and refresh copies deadline and isSubmitting onto the deadline box
 * and the create button, so it must run after each change to them. pickDeadline and submit are
 * coroutines that hold the sheet in a QPointer across their awaits, since the sheet can close
 * while they wait. On success the overlay closes, a snackbar shows and onCreated runs; any failure
 * leaves the sheet open with its input.
 */
#include "view/screens/task/create_task_sheet.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/model/global/action_reply.h"
#include "data/services/api_client.h"
#include "data/services/reply_decoder.h"
#include "tk/bidi.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_text_field.h"
#include "view/components/dialog/date_picker_dialog.h"
#include "view/components/look.h"
#include "view/components/snackbar/custom_snackbar.h"
#include "view/screens/task/task_look.h"
#include "view/screens/task/task_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The box that shows the deadline and opens the picker.
class DeadlineBox : public QAbstractButton {
public:
    // Strong focus lets the keyboard reach the box; the fixed height and expanding width let it
    // share the row equally with the priority field.
    DeadlineBox()
    {
        setObjectName(QStringLiteral("deadlineBox"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(50);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(AppTheme::font(13));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the 1-pixel border inside the widget so it is drawn on whole
        // pixels.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(hasFocus() ? ColorResources::gold : QColor(0x3A, 0x3A, 0x3A), 1));
        p.setBrush(AppTheme::current().card);
        p.drawRoundedRect(box, 8, 8);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The 20 by 20 icon sits 12 in from the start edge (right - 32 in right-to-left), and the
        // text rect leaves 40 on the icon side (12 + 20 + 8) and 12 on the other.
        const QRectF icon(rtl ? box.right() - 32 : box.left() + 12, box.center().y() - 10, 20, 20);
        tk::icons::paint(p, icon, QStringLiteral("calendar_today"), ColorResources::gold);
        p.setPen(AppTheme::current().bodyText);
        p.setFont(font());
        const QRectF text = rtl ? box.adjusted(12, 0, -40, 0) : box.adjusted(40, 0, -12, 0);
        tk::bidi::drawText(p, text, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft), this->text());
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
};

// Ids run 1 to 3 in list order; the colour loop in the constructor pairs item i with
// kPriorityColors[i], so both lists must keep the same order and length.
QList<DropDownItem> priorityItems()
{
    return {{tk::tr("Minor"), 1}, {tk::tr("Major"), 2}, {tk::tr("Critical"), 3}};
}

// One colour per priority item, by index: Minor, Major, Critical.
const QColor kPriorityColors[] = {QColor(0x86, 0xEF, 0xAC), ColorResources::statusAmber, ColorResources::statusRed};

} // namespace

// The deadline starts at construction time plus 604800 seconds (7 × 86400, a week). The client is
// looked up once and held in a QPointer, so it reads as null if it is destroyed.
CreateTaskSheet::CreateTaskSheet(std::function<void()> onCreated, QWidget *parent)
    : QWidget(parent), deadline(QDateTime::currentDateTime().addSecs(deadlineOffsetSeconds)),
      m_onCreated(std::move(onCreated)), m_apiClient(tk::registry().find<ApiClient>())
{
    setObjectName(QStringLiteral("createTaskSheet"));
    titleController = new tk::TextController(this);
    objectivesController = new tk::TextController(this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(14);

    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(tk::tr("Create New Task / Deliverable"), this);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    look::setTextStyle(title, Qt::white, 17, QFont::Bold);
    heading->addWidget(title, 1);
    auto *closeButton = new tk::IconButton(QStringLiteral("close"), QColor(0x9E, 0x9E, 0x9E), 20, this);
    closeButton->setObjectName(QStringLiteral("createTaskClose"));
    closeButton->setAccessibleName(tk::tr("Close"));
    closeButton->setToolTip(tk::tr("Close"));
    // Closing goes through close(), which removes the overlay that holds this sheet.
    connect(closeButton, &QAbstractButton::clicked, this, [this] { close(); });
    heading->addWidget(closeButton);
    column->addLayout(heading);

    m_title = new CustomTextField({.labelText = QStringLiteral("Task Title *"),
                                   .controller = titleController,
                                   .inputAction = InputAction::Next});
    m_title->setObjectName(QStringLiteral("createTaskTitle"));
    column->addWidget(m_title);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    // Choosing an item writes its id straight into priorityId, which submit sends; setValue below
    // shows the default 2, "Major".
    m_priority = new CustomDropDownTextField({.hintText = tk::tr("Priority"),
                                              .onChanged = [this](const QVariant &v) { priorityId = v.toInt(); },
                                              .items = priorityItems()});
    m_priority->setObjectName(QStringLiteral("createTaskPriority"));
    m_priority->setAccessibleName(tk::tr("Priority"));
    // Paints each item's text in its priority's colour.
    for (int i = 0; i < m_priority->count(); ++i)
        m_priority->setItemData(i, kPriorityColors[i], Qt::ForegroundRole);
    m_priority->setValue(priorityId);
    row->addWidget(m_priority, 1);
    auto *box = new DeadlineBox;
    m_deadlineBox = box;
    // The click starts the coroutine without awaiting it; it runs on its own until the picker
    // returns.
    connect(box, &QAbstractButton::clicked, this, [this] { pickDeadline(); });
    row->addWidget(box, 1);
    column->addLayout(row);

    m_objectives = new CustomTextField({.labelText = QStringLiteral("Objectives & Specifications"),
                                        .hintText = QStringLiteral("Detail the deliverable, action items, acceptance "
                                                                   "criteria..."),
                                        .controller = objectivesController,
                                        .textInputType = TextInputType::Multiline,
                                        .maxLines = 4});
    m_objectives->setObjectName(QStringLiteral("createTaskObjectives"));
    column->addWidget(m_objectives);

    m_create = new GoldButton(tk::tr("Create Deliverable"), this);
    m_create->setObjectName(QStringLiteral("createTaskButton"));
    m_create->setMinimumHeightHint(48);
    m_create->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_create, &QAbstractButton::clicked, this, [this] { submit(); });
    column->addWidget(m_create);

    // Fills the deadline box before the sheet is first shown; the focus proxy sends focus to the
    // title editor when the sheet takes it.
    refresh();
    setFocusProxy(m_title->editor());
}

QDate CreateTaskSheet::firstPickableDate(const QDateTime &now)
{
    // Only the date counts: the time of day in `now` is dropped before going back 30 days.
    return now.date().addDays(-30);
}

QDate CreateTaskSheet::lastPickableDate()
{
    return QDate(2035, 1, 1);
}

void CreateTaskSheet::refresh()
{
    // Shown in the same yyyy-MM-dd form that submit sends.
    const QString day = deadline.date().toString(QStringLiteral("yyyy-MM-dd"));
    m_deadlineBox->setText(day);
    m_deadlineBox->setAccessibleName(tk::tr("Deadline") + QLatin1Char(' ') + day);
    m_deadlineBox->update();
    // The button shows its busy state exactly while a request is in flight.
    m_create->setBusy(isSubmitting);
}

void CreateTaskSheet::close()
{
    // An id of 0 means the sheet is not in an overlay, and then nothing is closed.
    if (const int id = tk::nav().overlayOf(this))
        tk::nav().closeOverlay(id);
}

QCoro::Task<> CreateTaskSheet::pickDeadline()
{
    // Taken before the await, because the dialog can outlive the sheet.
    const QPointer<CreateTaskSheet> self(this);
    const std::optional<QDate> chosen = co_await CalendarDialog::pick(
        deadline.date(), firstPickableDate(QDateTime::currentDateTime()), lastPickableDate());
    // A cancelled picker or a destroyed sheet leaves the deadline as it was.
    if (!self || !chosen)
        co_return;
    // Only the date is replaced; the time of day from the opening moment is kept.
    deadline = QDateTime(*chosen, deadline.time());
    refresh();
}

QCoro::Task<> CreateTaskSheet::submit()
{
    // A second click while a request is pending is ignored.
    if (isSubmitting)
        co_return;
    const QString title = titleController->text().trimmed();
    // The title is trimmed, so one of only blanks counts as empty; no request is made and
    // isSubmitting stays false.
    if (title.isEmpty()) {
        CustomSnackBar::error({tk::tr("Please provide a task title.")});
        co_return;
    }
    // The sheet, the client and the callback are copied into locals before the first await, so
    // they stay usable if the sheet is destroyed during the request.
    const QPointer<CreateTaskSheet> self(this);
    const QPointer<ApiClient> api = m_apiClient;
    const std::function<void()> onCreated = m_onCreated;
    // The project id is always "0"; the description may be empty after trimming.
    const FormBody body{{QStringLiteral("title"), title},
                        {QStringLiteral("description"), objectivesController->text().trimmed()},
                        {QStringLiteral("priority_id"), QString::number(priorityId)},
                        {QStringLiteral("deadline"), deadline.date().toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("project_id"), QStringLiteral("0")}};
    isSubmitting = true;
    refresh();
    ResponseModel reply;
    // With no client no request is made, and the default reply goes through the same status checks
    // below.
    if (api)
        reply = co_await api->request(UrlContainer::baseUrl() + QStringLiteral("tasks"), QStringLiteral("post"), body,
                                      {.passHeader = true});
    // Only 200 and 201 count as accepted; any other code goes to the error branch.
    if (reply.statusCode == 200 || reply.statusCode == 201) {
        try {
            // An empty reply counts as one that says it succeeded.
            const ActionReply result = reply.responseJson.isEmpty() ? ActionReply{true, {}} : readReply<ActionReply>(reply);
            if (result.success) {
                // The sheet closes only if it still exists, but the snackbar and the copied
                // callback run either way.
                if (self)
                    close();
                CustomSnackBar::success({tk::tr("Deliverable task created successfully!")});
                if (onCreated)
                    onCreated();
            } else {
                CustomSnackBar::error({result.messageOr(tk::tr("Failed to create task."))});
            }
        } catch (const std::exception &e) {
            CustomSnackBar::error({tk::tr("Error creating task: ") + QString::fromUtf8(e.what())});
        }
    } else {
        // A failed status shows the reply's own message, or the code in the fallback text when the
        // message is empty.
        CustomSnackBar::error({reply.message.isEmpty()
                                   ? tk::tr("Failed to create task (%1)").arg(reply.statusCode)
                                   : reply.message});
    }
    // Busy is cleared only on a live sheet; after a failure the fields still hold what was typed.
    if (self) {
        isSubmitting = false;
        refresh();
    }
}
