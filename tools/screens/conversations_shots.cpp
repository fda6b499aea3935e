// The conversations: the assistant chat with a few exchanges and while it thinks, the ticket
// sheets, and the ticket list and details with their comments and pictures.

#include "shots.h"

#include "data/controller/ticket/ticket_controller.h"
#include "support/test_support.h"
#include "tk/registry.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_text_field.h"
#include "view/screens/ticket/add_reply_bottom_sheet.h"
#include "view/screens/ticket/create_ticket_bottom_sheet.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <boost/json.hpp>

namespace {

void setChatPause(shots::Context &ctx, int ms)
{
    std::lock_guard lock(ctx.world.server.data().mutex);
    ctx.world.server.data().collections["vyn_settings"].as_object()["reply_delay_ms"] = ms;
}

VynChatScreen *openChat(shots::Context &ctx)
{
    ctx.signIn();
    setChatPause(ctx, 0);
    ctx.open(QStringLiteral("/vyn_chat_screen"));
    ctx.waitForContent();
    return ctx.window()->findChild<VynChatScreen *>();
}

void ask(shots::Context &ctx, VynChatScreen *chat, const QString &question)
{
    const int before = chat->messages->size();
    chat->sendMessage(question);
    ctx.waitUntil([chat, before] { return chat->messages->size() >= before + 2; });
}

} // namespace

NORVEX_SCREEN_SHOT(vynChat, "vyn-chat", "/vyn_chat_screen")
{
    VynChatScreen *chat = openChat(ctx);
    if (!chat)
        return ctx.window();
    ask(ctx, chat, QStringLiteral("Which invoices are overdue?"));
    ask(ctx, chat, QStringLiteral("Cash collected today"));
    ask(ctx, chat, QStringLiteral("How is the week going?"));
    ctx.settle(500);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(vynChatThinking, "vyn-chat-thinking")
{
    VynChatScreen *chat = openChat(ctx);
    if (!chat)
        return ctx.window();
    ask(ctx, chat, QStringLiteral("Today's sales summary"));
    setChatPause(ctx, 20000);
    chat->sendMessage(QStringLiteral("  and which invoices are still overdue?"));
    ctx.settle(600);
    return ctx.window();
}

namespace {

// A closed ticket of the demo organisation with five comments, one of them with a picture.
const QString kTicketWithPicture = QStringLiteral("4");

TicketController *tickets()
{
    return tk::registry().find<TicketController>();
}

bool openTicket(shots::Context &ctx)
{
    ctx.signIn();
    ctx.open(QStringLiteral("/ticket_details_screen"), kTicketWithPicture);
    ctx.waitForContent();
    // The attachment arrives after the page.
    ctx.settle(800);
    return tickets() && tickets()->holdsDetailsOf(kTicketWithPicture);
}

} // namespace

NORVEX_SCREEN_SHOT(ticketList, "tickets", "/ticket_screen")
{
    ctx.signIn(QStringLiteral("client@norvex.example"), QStringLiteral("Client@2026"));
    ctx.open(QStringLiteral("/ticket_screen"));
    ctx.waitForContent();
    return ctx.window();
}

NORVEX_SCREEN_SHOT(ticketDetails, "ticket-details", "/ticket_details_screen")
{
    openTicket(ctx);
    return ctx.window();
}

NORVEX_OVERLAY_SHOT(ticketReply, "ticket-reply-sheet")
{
    if (!openTicket(ctx))
        return ctx.window();
    AddReplyBottomSheet::show(kTicketWithPicture);
    ctx.settle(500);
    tickets()->replyController->setText(QStringLiteral("Restarted it as you said;\nit works again. Thank you!"));
    ctx.settle(300);
    return ctx.window();
}

// The drop-down's open menu is a window of its own: it is painted over the window's picture
// at the drop-down, where it opens on a screen large enough (the offscreen screen is smaller
// than the shot and pushes it aside).
NORVEX_OVERLAY_SHOT(ticketCreate, "ticket-create-sheet")
{
    ctx.signIn(QStringLiteral("client@norvex.example"), QStringLiteral("Client@2026"));
    ctx.open(QStringLiteral("/ticket_screen"));
    ctx.waitForContent();
    CreateTicketBottomSheet::show();
    ctx.waitUntil([] { return tickets() && !tickets()->isLoading; });
    ctx.settle(500);
    tickets()->titleController->setText(QStringLiteral("Barcode scanner does not pair"));
    auto *type = ctx.window()->findChild<CustomDropDownTextField *>(QStringLiteral("ticketTypeField"));
    if (!type)
        return ctx.window();
    static_cast<QComboBox *>(type)->showPopup(); // as a click on it would
    ctx.settle(400);
    QPixmap picture = ctx.window()->grab();
    if (QWidget *menu = type->view()->window(); menu && menu->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(type->mapTo(ctx.window(), QPoint(0, 0)), menu->grab());
    }
    type->hidePopup();
    auto *shot = new QLabel(ctx.window(), Qt::Window); // goes with the window
    shot->setPixmap(picture);
    shot->resize(picture.size());
    return shot;
}
