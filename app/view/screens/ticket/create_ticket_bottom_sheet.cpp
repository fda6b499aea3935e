/*
 * Builds the new-ticket form as a two-page stack, the loader at index 0 and the form at index 1,
 * with every field bound to the TicketController returned by registerChain. The constructor marks
 * the controller as loading, and after the first frame asks it to load the create data. refresh
 * then runs on each notification of the controller and each theme or language change. It picks the
 * stack's page from isLoading, rebuilds the type entries and copies the busy flag. Destroying the
 * sheet clears the controller's data.
 */
#include "view/screens/ticket/create_ticket_bottom_sheet.h"

#include "core/theme/app_theme.h"
#include "data/controller/ticket/ticket_controller.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/crm_screens.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_loader.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/components/submit_button.h"

#include <QStackedLayout>
#include <QVBoxLayout>

CreateTicketBottomSheet::CreateTicketBottomSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("createTicketBottomSheet"));
    m_controller = crm::registerChain<TicketRepo, TicketController>();
    TicketController *c = m_controller;
    // isLoading is raised before anything is built, so the controller reports loading until
    // loadTicketCreateData, started after the first frame, settles it; meanwhile the stack shows
    // its first page, the loader.
    c->isLoading = true;
    c->notify();

    m_stack = new QStackedLayout(this);
    m_loader = new CustomLoader;
    m_loader->setMinimumHeight(160);
    m_stack->addWidget(m_loader);

    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BottomSheetHeaderRow(QStringLiteral("Create New Ticket"), 0));
    column->addSpacing(20);
    m_title = new CustomTextField({.labelText = QStringLiteral("Title"),
                                   .controller = c->titleController,
                                   .focusNode = c->titleFocusNode,
                                   .nextFocus = c->ticketTypeFocusNode,
                                   .textInputType = TextInputType::Text,
                                   .inputAction = InputAction::Next,
                                   .maxLines = 1});
    m_title->setObjectName(QStringLiteral("ticketTitleField"));
    column->addWidget(m_title);
    column->addSpacing(15);
    m_type = new CustomDropDownTextField({.hintText = QStringLiteral("Select Ticket Type"),
                                          .onChanged =
                                              [this](const QVariant &value) {
                                                  // The callback can run after the controller is gone,
                                                  // hence the QPointer check; the value written is the
                                                  // chosen item's id, which typeItems stores as the
                                                  // item's value.
                                                  if (m_controller)
                                                      m_controller->ticketTypeController->setText(value.toString());
                                              }});
    m_type->setObjectName(QStringLiteral("ticketTypeField"));
    // Attaching the type focus node to the drop-down lets the title's nextFocus (that same node)
    // move the keyboard into the drop-down.
    c->ticketTypeFocusNode->attach(m_type);
    column->addWidget(m_type);
    column->addSpacing(15);
    m_description = new CustomTextField({.labelText = QStringLiteral("Description"),
                                         .controller = c->descriptionController,
                                         .focusNode = c->descriptionFocusNode,
                                         .textInputType = TextInputType::Multiline,
                                         .inputAction = InputAction::Next,
                                         .maxLines = 3});
    m_description->setObjectName(QStringLiteral("ticketDescriptionField"));
    column->addWidget(m_description);
    column->addSpacing(25);
    m_submit = new SubmitButton(QStringLiteral("Submit"), [this] {
        if (m_controller && !m_controller->isSubmitLoading)
            m_controller->submitTicket(this);
    });
    m_submit->setObjectName(QStringLiteral("createTicketSubmit"));
    column->addWidget(m_submit);
    column->addSpacing(25);
    m_stack->addWidget(form);

    // Tab order follows the on-screen order: title, type, description, submit.
    setTabOrder(m_title->editor(), m_type);
    setTabOrder(m_type, m_description->editor());
    setTabOrder(m_description->editor(), m_submit->button());

    tk::bind(this, c, [this] { refresh(); });
    // The chosen type is the controller's text, like the other fields'.
    connect(c->ticketTypeController, &tk::TextController::textChanged, m_type,
            [this](const QString &id) { m_type->setValue(id); });
    // The types' titles go through the translation lookup, so a new language renames them.
    AppTheme::follow(this, [this] { refresh(); });
    tk::afterFirstFrame(this, [this] {
        if (m_controller)
            m_controller->loadTicketCreateData();
    });
}

// m_controller may already be gone when the sheet is destroyed, so the clear is guarded.
CreateTicketBottomSheet::~CreateTicketBottomSheet()
{
    // The next sheet starts with an empty form and no busy flag.
    if (m_controller)
        m_controller->clearData();
}

int CreateTicketBottomSheet::show()
{
    // The sheet is created without a parent and handed to a new CustomBottomSheet, whose
    // customBottomSheet() result is returned.
    return (new CustomBottomSheet(new CreateTicketBottomSheet))->customBottomSheet();
}

QList<DropDownItem> CreateTicketBottomSheet::typeItems(const QList<TicketType> &types)
{
    QList<DropDownItem> items;
    // Example: types with ids "3", "" and "null" give a single entry, for "3"; a type without
    // title gets an empty string passed through tk::tr.
    for (const TicketType &type : types)
        if (!type.id.isEmpty() && type.id != QLatin1String("null"))
            items.append({tk::tr(type.title.value_or(QString())), type.id});
    return items;
}

void CreateTicketBottomSheet::refresh()
{
    if (!m_controller)
        return;
    const TicketController &c = *m_controller;
    // The page is read before the switch, so the focus step below fires only on the change from
    // loader to form, not on every refresh.
    const bool showsForm = m_stack->currentIndex() == 1;
    m_stack->setCurrentIndex(c.isLoading ? 0 : 1);
    // The hint stands where a label would, so it also names the drop-down.
    m_type->setPlaceholderText(tk::tr("Select Ticket Type"));
    m_type->setAccessibleName(m_type->placeholderText());
    // Entries are rebuilt on every refresh from ticketTypesModel, an empty list when it holds no
    // data, and the chosen id is applied after them so it is set against the current entries.
    m_type->setItems(typeItems(c.ticketTypesModel.data.value_or(QList<TicketType>())));
    m_type->setValue(c.ticketTypeController->text());
    m_submit->setBusy(c.isSubmitLoading);
    // The form has just taken the loader's place: the title is where typing starts.
    if (!showsForm && !c.isLoading)
        m_title->editor()->setFocus(Qt::OtherFocusReason);
}
