#pragma once
// "/ticket_screen": the user's support tickets as painted cards over the shared
// TicketController, reloaded by a pull, each opening its details; the floating "Create New
// Ticket" button opens the create sheet and slides away while the user scrolls towards the end
// of the list, coming back when they scroll back.

#include "view/components/crm_screens.h"

class CustomFAB;
class TicketController;

class TicketsScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit TicketsScreen(QWidget *parent = nullptr);

    // The screen's state: the floating button is shown (true with every new screen).
    bool showFab = true;
    CustomFAB *fab() const { return m_fab; }

    // The scroll rule of the floating button, for a scroll of the list from `from` to `to`.
    void handleScroll(int from, int to);

private:
    static CrmListSetup setup(TicketController *c);

    CustomFAB *m_fab;
    int m_scrollValue = 0;
};

// Whether the floating button shows after a scroll from `from` to `to`: towards the end of the
// content (a larger offset) hides it, towards the start shows it; no movement changes nothing.
bool fabShownAfterScroll(bool showFab, int from, int to);
