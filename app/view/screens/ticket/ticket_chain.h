#pragma once
// The chain every ticket screen and sheet registers when it is created: an ApiClient over the
// registered settings store, a TicketRepo over it and the TicketController over that. The
// registry keeps instances already there, so all of them share one controller.

class TicketController;

TicketController *registerTicketChain();
