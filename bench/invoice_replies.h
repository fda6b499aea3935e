#pragma once
// The invoice list of the large organisation as the local workspace server sends it, for the
// benchmarks: every key with the type and the kind of value the server gives it.

#include "server.h"

#include <httplib.h>
#include <mutex>
#include <string>

namespace bench {

// A token of the demo administrator.
inline std::string adminToken(devserver::DevServer &server)
{
    std::lock_guard lock(server.data().mutex);
    for (const auto &u : server.data().users)
        if (u.email == "admin@norvex.example")
            return server.data().issueToken(u);
    return {};
}

// The body of GET "invoices" with `count` invoices; empty when the server did not answer.
inline std::string invoiceListBody(devserver::DevServer &server, std::size_t count, const std::string &token)
{
    {
        std::lock_guard lock(server.data().mutex);
        server.data().largeOrganisation = true;
        server.data().largeInvoices = count;
    }
    httplib::Client client(server.url());
    client.set_read_timeout(120);
    const auto reply = client.Get("/customersapi/invoices",
                                  {{"Authorization", "Bearer " + token}, {"X-Tenant-Slug", "demo"}});
    return reply && reply->status == 200 ? reply->body : std::string();
}

} // namespace bench
