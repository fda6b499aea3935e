/*
 * Builds the workspace-server dialog that the sign-in screen opens as an overlay. It has a URL
 * field and an optional tenant-slug field, both filled from the LoginController, two preset chips,
 * and Cancel and Save Server buttons. The chips only rewrite the fields; nothing reaches the
 * controller until save(), which Save Server and Return in either field both call. save() passes
 * the trimmed values to updateWorkspaceServer() in a coroutine and closes the overlay when that
 * finishes, if the dialog still exists. Cancel and save close the overlay by the id that show()
 * records.
 */
#include "view/screens/login/workspace_server_dialog.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "data/controller/login/login_controller.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_text_field.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A preset chip: fills the fields, stores nothing.
QPushButton *chip(const QString &text, const QString &name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    QFont font;
    font.setWeight(QFont::DemiBold);
    b->setFont(font);
    // The gold at alpha 25 fills the chip and at 114 draws its border; hover raises the fill to
    // 56.
    AppStyle::setLook(b, {.text = ColorResources::gold,
                          .box = {.fill = QColor(212, 175, 55, 25),
                                  .border = QColor(212, 175, 55, 114),
                                  .borderWidth = 1,
                                  .radius = 14,
                                  .padding = QMargins(14, 5, 14, 5)},
                          .hoverFill = QColor(212, 175, 55, 56)});
    return b;
}
} // namespace

WorkspaceServerDialog::WorkspaceServerDialog(LoginController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("workspaceServerDialog"));
    setProperty("overlayMaxWidth", 520);
    // The styled background is off because paintEvent draws the dialog's own rounded panel.
    setAttribute(Qt::WA_StyledBackground, false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 22, 24, 20);
    layout->setSpacing(0);

    auto *title = new QHBoxLayout;
    title->addWidget(new tk::IconLabel(QStringLiteral("dns"), ColorResources::gold, 22));
    title->addSpacing(10);
    auto *titleText = new QLabel(QStringLiteral("Workspace Server"));
    look::setTextStyle(titleText, ColorResources::gold, 18, QFont::Bold);
    title->addWidget(titleText, 1);
    layout->addLayout(title);
    layout->addSpacing(12);

    auto *lead = new QLabel(QStringLiteral("Connect to Production, a Tenant Subdomain, or Local Staging:"));
    lead->setWordWrap(true);
    look::setTextStyle(lead, QColor(0xCC, 0xCC, 0xCC), 13);
    layout->addWidget(lead);
    layout->addSpacing(16);

    // An empty URL field shows the production URL as its hint.
    m_url = new CustomTextField({.labelText = QStringLiteral("Workspace URL"), .hintText = UrlContainer::productionUrl()});
    m_url->setObjectName(QStringLiteral("workspaceUrlField"));
    m_url->controller()->setText(controller->serverUrl);
    m_url->lineEdit()->setAccessibleName(QStringLiteral("Workspace URL"));
    layout->addWidget(m_url);
    layout->addSpacing(12);
    m_slug = new CustomTextField(
        {.labelText = QStringLiteral("Tenant Slug (Optional)"), .hintText = QStringLiteral("Leave blank for auto-detect")});
    m_slug->setObjectName(QStringLiteral("tenantSlugField"));
    m_slug->controller()->setText(controller->tenantSlug);
    m_slug->lineEdit()->setAccessibleName(QStringLiteral("Tenant Slug (Optional)"));
    layout->addWidget(m_slug);
    layout->addSpacing(14);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    auto *production = chip(QStringLiteral("Production"), QStringLiteral("productionPreset"));
    auto *local = chip(QStringLiteral("Local Dev (:8084)"), QStringLiteral("localDevPreset"));
    // Each preset also clears the slug, so it never carries an earlier tenant.
    connect(production, &QPushButton::clicked, this, [this] {
        m_url->controller()->setText(UrlContainer::productionUrl());
        m_slug->controller()->clear();
    });
    connect(local, &QPushButton::clicked, this, [this] {
        m_url->controller()->setText(UrlContainer::stagingUrl());
        m_slug->controller()->clear();
    });
    chips->addWidget(production);
    chips->addWidget(local);
    chips->addStretch(1);
    layout->addLayout(chips);
    layout->addSpacing(22);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("serverCancelButton"));
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    connect(cancel, &QPushButton::clicked, this, [this] { tk::nav().closeOverlay(m_overlayId); });
    m_saveButton = new QPushButton(QStringLiteral("Save Server"));
    m_saveButton->setObjectName(QStringLiteral("serverSaveButton"));
    m_saveButton->setCursor(Qt::PointingHandCursor);
    QFont saveFont;
    saveFont.setWeight(QFont::Bold);
    m_saveButton->setFont(saveFont);
    AppStyle::setLook(m_saveButton, {.text = QColor(0x11, 0x11, 0x11),
                                     .box = {.fill = ColorResources::gold, .radius = 8, .padding = QMargins(20, 9, 20, 9)},
                                     .hoverFill = QColor(0xE0, 0xBE, 0x4F)});
    connect(m_saveButton, &QPushButton::clicked, this, &WorkspaceServerDialog::save);
    actions->addWidget(cancel);
    actions->addSpacing(8);
    actions->addWidget(m_saveButton);
    layout->addLayout(actions);

    connect(m_url->lineEdit(), &QLineEdit::returnPressed, this, &WorkspaceServerDialog::save);
    connect(m_slug->lineEdit(), &QLineEdit::returnPressed, this, &WorkspaceServerDialog::save);
}

int WorkspaceServerDialog::show()
{
    // Keeps the overlay id for Cancel and save, and gives the URL field focus once the dialog is
    // shown.
    m_overlayId = tk::nav().showOverlay(tk::OverlayKind::Dialog, this, true);
    m_url->lineEdit()->setFocus(Qt::OtherFocusReason);
    return m_overlayId;
}

int WorkspaceServerDialog::heightForWidth(int width) const
{
    // Reports the layout's height for the given width when the layout supports it, and otherwise
    // its size-hint height.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

void WorkspaceServerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A half-pixel inset keeps the 14-pixel rounded outline inside the widget; the outline is gold
    // at 55 percent alpha over a dark fill.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(path, QColor(0x1A, 0x1A, 0x1A));
    p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.55), 1));
    p.drawPath(path);
}

void WorkspaceServerDialog::save()
{
    const QString url = m_url->text().trimmed();
    // An empty URL, a save already running or a destroyed controller makes the call do nothing.
    if (url.isEmpty() || m_saving || !m_controller)
        return;
    m_saving = true;
    // The button is disabled together with m_saving, so neither a click nor Return can start a
    // second update.
    m_saveButton->setEnabled(false);
    // The coroutine resumes after the dialog may have been closed, so it reaches the dialog only
    // through this guard.
    QPointer<WorkspaceServerDialog> alive(this);
    // The lambda captures nothing and takes its values as parameters. The coroutine frame
    // therefore owns copies and does not depend on the temporary lambda.
    auto run = [](QPointer<WorkspaceServerDialog> self, QPointer<LoginController> controller, QString url,
                  QString slug) -> QCoro::Task<> {
        co_await controller->updateWorkspaceServer(url, slug);
        if (self)
            tk::nav().closeOverlay(self->m_overlayId);
    };
    // The task is started here and not awaited; save() returns at its first suspension.
    run(alive, m_controller, url, m_slug->text().trimmed());
}
