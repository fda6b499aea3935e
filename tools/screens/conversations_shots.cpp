// The conversations: the assistant chat with a few exchanges and while it thinks, the ticket
// sheets, and the ticket list and details with their comments and pictures.

#include "shots.h"

#include "support/test_support.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <QListView>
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
