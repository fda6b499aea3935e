// The assistant chat's reading of a "vyn/chat" reply on arbitrary bytes: it never throws, an
// answer it cannot read gives no text (the apology) and says why, and a reply with another
// status is never read.

#include "data/model/global/response_model.h"
#include "fuzz_support.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::string detail(reinterpret_cast<const char *>(data), size);
    VynChatAnswer answer;
    try {
        answer = VynChatAnswer::read({200, QString(), body});
    } catch (...) {
        fuzz::fail("reading a chat reply threw", detail);
    }
    fuzz::check(!(answer.reply && !answer.error.isEmpty()), "a reply that did not read still gave a text", detail);
    const VynChatAnswer refused = VynChatAnswer::read({500, QString(), body});
    fuzz::check(!refused.reply && !refused.threadId && refused.error.isEmpty(), "a reply of status 500 was read",
                detail);
    return 0;
}
