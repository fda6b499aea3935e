/*
 * Maps each route name to a builder that makes its screen from a QVariant argument, and copies
 * that list into the navigator's route table. List screens ignore the argument. Detail, hub, POS,
 * task and ledger screens use static build functions that receive it. The two static helpers turn
 * such an argument into a record id or a party id, each with a fixed fallback.
 */
#include "core/route/route_helper.h"

#include "view/screens/api_logs/api_logs_screen.h"
#include "view/screens/attendance/attendance_screen.h"
#include "view/screens/contract/contract_screens.h"
#include "view/screens/estimate/estimate_screens.h"
#include "view/screens/expense/expense_screen.h"
#include "view/screens/forgot_password/forget_password_screen.h"
#include "view/screens/home/home_screen.h"
#include "view/screens/hub/command_hub_screen.h"
#include "view/screens/invoice/invoice_details_screen.h"
#include "view/screens/invoice/invoices_screen.h"
#include "view/screens/khata/khata_screen.h"
#include "view/screens/login/login_screen.h"
#include "view/screens/menu/menu_screen.h"
#include "view/screens/onboard/on_board_intro_screen.h"
#include "view/screens/orders/orders_screen.h"
#include "view/screens/payment/payment_screens.h"
#include "view/screens/pos/pos_screen.h"
#include "view/screens/privacy/privacy_policy_screen.h"
#include "view/screens/procurement/procurement_screen.h"
#include "view/screens/profile/profile_screen.h"
#include "view/screens/project/project_details_screen.h"
#include "view/screens/project/projects_screen.h"
#include "view/screens/proposal/proposal_screens.h"
#include "view/screens/registration/registration_screen.h"
#include "view/screens/splash/splash_screen.h"
#include "view/screens/task/tasks_screen.h"
#include "view/screens/ticket/ticket_details_screen.h"
#include "view/screens/ticket/tickets_screen.h"
#include "view/screens/vyn_chat/vyn_chat_screen.h"

#include <limits>

// The dashboard and hub names share CommandHubScreen::build, so both open the same screen; the
// legacy overview name builds HomeScreen.
RouteHelper::RouteHelper()
{
    // In the order of the route table, every route of it.
    routes = {
        {splashScreen, [](const QVariant &) -> QWidget * { return new SplashScreen; }},
        {onboardScreen, [](const QVariant &) -> QWidget * { return new OnBoardIntroScreen; }},
        {loginScreen, [](const QVariant &) -> QWidget * { return new LoginScreen; }},
        {registrationScreen, [](const QVariant &) -> QWidget * { return new RegistrationScreen; }},
        {forgotPasswordScreen, [](const QVariant &) -> QWidget * { return new ForgetPasswordScreen; }},
        {dashboardScreen, &CommandHubScreen::build},
        {hubScreen, &CommandHubScreen::build},
        {legacyOverviewScreen, [](const QVariant &) -> QWidget * { return new HomeScreen; }},
        {projectScreen, [](const QVariant &) -> QWidget * { return new ProjectsScreen; }},
        {tasksScreen, &TasksScreen::build},
        {projectDetailsScreen, &ProjectDetailsScreen::build},
        {invoiceScreen, [](const QVariant &) -> QWidget * { return new InvoicesScreen; }},
        {invoiceDetailsScreen, &InvoiceDetailsScreen::build},
        {contractScreen, [](const QVariant &) -> QWidget * { return new ContractsScreen; }},
        {contractDetailsScreen, &ContractDetailsScreen::build},
        {ticketScreen, [](const QVariant &) -> QWidget * { return new TicketsScreen; }},
        {ticketDetailsScreen, &TicketDetailsScreen::build},
        {estimateScreen, [](const QVariant &) -> QWidget * { return new EstimateScreen; }},
        {estimateDetailsScreen, &EstimateDetailsScreen::build},
        {paymentScreen, [](const QVariant &) -> QWidget * { return new PaymentScreen; }},
        {paymentDetailsScreen, &PaymentDetailsScreen::build},
        {proposalScreen, [](const QVariant &) -> QWidget * { return new ProposalScreen; }},
        {proposalDetailsScreen, &ProposalDetailsScreen::build},
        {profileScreen, [](const QVariant &) -> QWidget * { return new ProfileScreen; }},
        {settingsScreen, [](const QVariant &) -> QWidget * { return new MenuScreen; }},
        {apiLogsScreen, [](const QVariant &) -> QWidget * { return new ApiLogsScreen; }},
        {privacyScreen, [](const QVariant &) -> QWidget * { return new PrivacyPolicyScreen; }},
        {posScreen, &PosScreen::build},
        {khataScreen, &KhataScreen::build},
        {ordersScreen, [](const QVariant &) -> QWidget * { return new OrdersScreen; }},
        {attendanceScreen, [](const QVariant &) -> QWidget * { return new AttendanceScreen; }},
        {expenseScreen, [](const QVariant &) -> QWidget * { return new ExpenseScreen; }},
        {procurementScreen, [](const QVariant &) -> QWidget * { return new ProcurementScreen; }},
        {vynChatScreen, [](const QVariant &) -> QWidget * { return new VynChatScreen; }},
    };
}

// Builds a fresh table from routes on every call, so a change made to routes after construction
// shows up in the next table.
tk::RouteTable RouteHelper::table() const
{
    tk::RouteTable t;
    for (const auto &[name, builder] : routes)
        t.insert(name, builder);
    return t;
}

QString RouteHelper::idArgument(const QVariant &argument)
{
    // An absent or null QVariant gives the empty text; any other value goes through toString, so
    // the integer id 42 gives "42".
    return argument.isValid() && !argument.isNull() ? argument.toString() : QString();
}

int RouteHelper::partyIdArgument(const QVariant &argument)
{
    // Every integer kind is read at its full width and then held against the id's range, so a
    // number beyond it is a number of another kind (party 1), never one wrapped into range.
    bool ok = false;
    // Unsigned kinds take a separate path through toULongLong, so a value above the signed 64-bit
    // maximum is compared as it is and is not read as negative.
    qlonglong signedValue = 0;
    qulonglong unsignedValue = 0;
    bool isUnsigned = false;
    // Only the listed integer kinds and strings set ok. A double such as 2.0, a bool or an empty
    // QVariant reaches default and gives 1.
    switch (argument.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
        signedValue = argument.toLongLong(&ok);
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        unsignedValue = argument.toULongLong(&ok);
        isUnsigned = true;
        break;
    case QMetaType::QString:
        // A string has to parse as a whole integer; a fraction such as "7.5" or text such as
        // "12abc" fails and gives 1.
        signedValue = argument.toString().toLongLong(&ok);
        break;
    default:
        break;
    }
    // ok stays false on the default branch as well, so every unlisted kind ends here.
    if (!ok)
        return 1;
    if (isUnsigned)
        return unsignedValue <= qulonglong(std::numeric_limits<int>::max()) ? int(unsignedValue) : 1;
    // Example: the string "-5" passes the range test and gives -5, while 2147483648 held as a
    // LongLong gives 1.
    return signedValue >= std::numeric_limits<int>::min() && signedValue <= std::numeric_limits<int>::max()
               ? int(signedValue)
               : 1;
}
