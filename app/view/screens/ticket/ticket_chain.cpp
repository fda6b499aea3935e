/*
 * Creates and puts the ApiClient, TicketRepo and TicketController into the registry in that order,
 * each built on the one before, and returns the controller that put hands back.
 */
#include "view/screens/ticket/ticket_chain.h"

#include "data/controller/ticket/ticket_controller.h"
#include "data/repo/ticket/ticket_repo.h"
#include "data/services/api_client.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

TicketController *registerTicketChain()
{
    auto &r = tk::registry();
    r.put(new ApiClient(r.find<tk::SettingsStore>()));
    auto *repo = r.put(new TicketRepo(r.find<ApiClient>()));
    return r.put(new TicketController(repo));
}
