/*
 * Shows the privacy document in an HTML view, with a loader in front until the controller has
 * finished loading and the view has finished preparing the document. The constructor registers an
 * ApiClient, a PrivacyRepo and a PrivacyController in the shared registry. It then builds an app
 * bar over a two-page stack, with the loader at 0 and the scrolling document at 1, and asks the
 * controller to load only after the first frame. refresh runs on every controller notification and
 * whenever the view finishes preparing; it passes the document on and picks the stack page.
 */
#include "view/screens/privacy/privacy_policy_screen.h"

#include "core/theme/app_theme.h"
#include "data/controller/privacy/privacy_controller.h"
#include "data/repo/privacy/privacy_repo.h"
#include "data/services/api_client.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "tk/settings_store.h"
#include "tk/widgets/html_view.h"
#include "view/components/custom_app_bar.h"
#include "view/components/custom_loader.h"
#include "view/components/look.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

PrivacyPolicyScreen::PrivacyPolicyScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("privacyPolicyScreen"));
    // Each object is put before the next one is found, so the repo finds the client just put and
    // the controller finds that repo; reordering these lines would break the lookups.
    auto &r = tk::registry();
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    r.put(new PrivacyRepo(r.find<ApiClient>()));
    m_controller = r.put(new PrivacyController(r.find<PrivacyRepo>()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CustomAppBar(QStringLiteral("Privacy & Policy")));

    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(new CustomLoader);
    QScrollArea *scroll = look::transparentScrollArea(QStringLiteral("privacyScroll"));
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 20, 20, 20);
    m_html = new tk::HtmlView;
    m_html->setObjectName(QStringLiteral("privacyDocument"));
    contentColumn->addWidget(m_html);
    contentColumn->addStretch(1);
    scroll->setWidget(content);
    m_stack->addWidget(scroll);
    column->addWidget(body, 1);

    tk::bind(this, m_controller.data(), [this] { refresh(); });
    connect(m_html, &tk::HtmlView::prepared, this, [this] { refresh(); });
    // Body text and font follow the theme, while links keep a fixed gold colour in every theme.
    AppTheme::follow(this, [this] {
        m_html->setFont(AppTheme::font(13));
        m_html->setBaseStyle({.color = AppTheme::current().bodyText, .pixelSize = 13, .lineHeight = 1.4});
        m_html->setElementStyles({{QStringLiteral("a"), {.color = QColor(0xD4, 0xAF, 0x37)}}});
    });
    refresh();
    // The controller is captured as a QPointer, so a controller destroyed before the first frame
    // is simply not asked to load.
    tk::afterFirstFrame(this, [controller = m_controller] {
        if (controller)
            controller->loadData();
    });
}

void PrivacyPolicyScreen::refresh()
{
    if (!m_controller)
        return;
    // Comparing first avoids handing the view the same document again on each controller
    // notification that leaves it unchanged.
    if (m_html->html() != m_controller->document)
        m_html->setHtml(m_controller->document);
    // A large document is prepared away from the UI thread; the loader stays until it is shown.
    m_stack->setCurrentIndex(m_controller->isLoading || m_html->isPreparing() ? 0 : 1);
}
