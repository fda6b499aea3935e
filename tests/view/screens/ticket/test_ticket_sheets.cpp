// The create-ticket and reply sheets and the comment cards, driven the way a person drives
// them against the local workspace server.

#include "core/utils/url_container.h"
#include "data/controller/ticket/ticket_controller.h"
#include "data/data_test_support.h"
#include "pictures.h"
#include "tk/widgets/network_image.h"
#include "view/components/custom_drop_down_text_field.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/components/rounded_loading_btn.h"
#include "view/components/submit_button.h"
#include "view/screens/ticket/add_reply_bottom_sheet.h"
#include "view/screens/ticket/create_ticket_bottom_sheet.h"
#include "view/components/crm_screens.h"
#include "view/screens/ticket/ticket_comment.h"

#include <QApplication>
#include <QFile>
#include <QtMath>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace testing;

namespace {

// Looks up the first child of the navigator's view with this type and object name, which includes
// the sheets opened as overlays on it. It returns null when no such widget exists.
template <class T>
T *find(const QString &name)
{
    return tk::nav().view()->findChild<T *>(name);
}

// Counts only the POST requests to `path`, since "tickets" also receives the GETs of list reloads.
// Adding the comparison adds 1 for each POST and 0 otherwise.
size_t postsTo(World &world, const std::string &path)
{
    size_t n = 0;
    for (const auto &r : world.server.requestsTo(path))
        n += r.method == "POST";
    return n;
}

// A comment with a two-line description, an author and a date. The files list is optional, so a
// test can tell a missing list apart from an empty one.
TicketDetailsComment commentWith(std::optional<QList<TicketFile>> files)
{
    TicketDetailsComment c;
    c.description = QStringLiteral("The printer shows error 41.\nIt started today.");
    c.createdByUser = QStringLiteral("Hina Aslam");
    c.createdAt = QStringLiteral("2025-03-07 09:05:00");
    c.files = std::move(files);
    return c;
}

// A TicketFile with nothing set but its name, which is all the attachment URL is built from.
TicketFile file(const QString &name)
{
    TicketFile f;
    f.fileName = name;
    return f;
}

} // namespace

// Each test gets a fresh server world in init and drops it in cleanup. The controller comes from a
// new registration against that world.
class TicketSheetsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;
    // Not owned here: registerChain hands back the registered instance, and each init replaces it.
    TicketController *controller = nullptr;

    // Opens the create sheet and waits until its form has taken the loader's place.
    int openCreateSheet()
    {
        // The returned number identifies the overlay for isOverlayOpen. A timeout only warns, so
        // the test's own checks report what went wrong.
        const int overlay = CreateTicketBottomSheet::show();
        if (!QTest::qWaitFor([this] { return !controller->isLoading; }))
            qWarning("the ticket types did not arrive");
        return overlay;
    }

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        tk::nav().view()->resize(900, 800);
        tk::nav().view()->show();
        // The view must be the active window; otherwise the focus and key-press checks below would
        // find no widget with focus.
        QApplication::setActiveWindow(tk::nav().view());
        QVERIFY(QTest::qWaitForWindowActive(tk::nav().view()));
        world->signIn("client@norvex.example", "Client@2026");
        controller = crm::registerChain<TicketRepo, TicketController>();
        // Drops any snacks raised so far, so each test's snack checks start empty.
        takeSnacks();
    }
    void cleanup()
    {
        tk::nav().view()->hide();
        world.reset();
    }

    // Types without an id cannot be chosen: the drop-down leaves them out, so no ticket is
    // ever created with the type "null".
    void typesWithoutAnIdAreLeftOut_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<QStringList>("offered"); // "id title"
        // Ids given as a number and as a text are both offered, each shown as its id text followed
        // by its title.
        QTest::newRow("numbers and texts") << R"([{"id":3,"title":"Hardware"},{"id":"7","title":"Billing"}])"
                                           << QStringList{"3 Hardware", "7 Billing"};
        QTest::newRow("id null") << R"([{"id":null,"title":"Ghost"},{"id":2,"title":"Billing"}])"
                                 << QStringList{"2 Billing"};
        // A null id, a missing id, the text "null" and an empty id are all dropped. Zero is a real
        // id and is kept.
        QTest::newRow("no id") << R"([{"title":"Ghost"},{"id":2,"title":"Billing"}])" << QStringList{"2 Billing"};
        QTest::newRow("id the text null") << R"([{"id":"null","title":"Ghost"}])" << QStringList{};
        QTest::newRow("empty id") << R"([{"id":"","title":"Ghost"},{"id":0,"title":"Other"}])"
                                  << QStringList{"0 Other"};
        // A type with an id but no title is still offered, with an empty label, hence the trailing
        // space.
        QTest::newRow("no title") << R"([{"id":4}])" << QStringList{"4 "};
    }
    void typesWithoutAnIdAreLeftOut()
    {
        QFETCH(QString, types);
        QFETCH(QStringList, offered);
        // The types are wrapped in a success reply, so only the list itself changes from row to
        // row.
        world->server.script("tickets/ticket_types",
                             reply(200, R"({"success":true,"message":"Ticket types","data":)" + types.toStdString() + "}"));
        openCreateSheet();
        auto *type = find<CustomDropDownTextField>(QStringLiteral("ticketTypeField"));
        QStringList shown;
        for (int i = 0; i < type->count(); ++i)
            shown << type->itemData(i).toString() + QLatin1Char(' ') + type->itemText(i);
        QCOMPARE(shown, offered);
        QCOMPARE(type->currentIndex(), -1); // nothing chosen when the sheet opens
        QCOMPARE(type->accessibleName(), QStringLiteral("Select Ticket Type"));
    }

    void aNewTicketIsSentWithTheTypeChosenByKeyboard()
    {
        const int overlay = openCreateSheet();
        auto *title = find<CustomTextField>(QStringLiteral("ticketTitleField"));
        auto *type = find<CustomDropDownTextField>(QStringLiteral("ticketTypeField"));
        auto *description = find<CustomTextField>(QStringLiteral("ticketDescriptionField"));
        // The sheet gives the title field focus on its own after it opens.
        QTRY_VERIFY(title->editor()->hasFocus());
        QTest::keyClicks(title->editor(), QStringLiteral("Receipt printer offline"));
        QTest::keyClick(title->editor(), Qt::Key_Return); // on to the ticket type
        QVERIFY(type->hasFocus());
        // With nothing chosen, the first Down picks the first default type and the second picks
        // the next one, Billing.
        QTest::keyClick(type, Qt::Key_Down); // General Support
        QTest::keyClick(type, Qt::Key_Down); // Billing
        QCOMPARE(type->currentText(), QStringLiteral("Billing"));
        // The controller holds the type's id, not its title, and that id is what gets posted.
        QCOMPARE(controller->ticketTypeController->text(), QStringLiteral("2"));
        QTest::keyClick(type, Qt::Key_Tab);
        QVERIFY(description->editor()->hasFocus());
        QTest::keyClicks(description->editor(), QStringLiteral("Since the update."));
        QTest::keyClick(description->editor(), Qt::Key_Tab);
        auto *submit = find<SubmitButton>(QStringLiteral("createTicketSubmit"));
        QVERIFY(submit->button()->hasFocus());
        QTest::keyClick(submit->button(), Qt::Key_Space);

        // The sheet closes once the server accepts the ticket. The snack is polled separately,
        // because it comes only after the list reload.
        QTRY_VERIFY(!tk::nav().isOverlayOpen(overlay));
        // The sheet closes first; the list reloads behind it, and only then is the success told.
        QTRY_VERIFY(tk::nav().currentSnackBar());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Your ticket has been created.")});
        const auto sent = world->server.requestsTo("tickets");
        // The first POST to "tickets" is the create request. The GETs for the list share the same
        // path.
        const auto post = std::find_if(sent.begin(), sent.end(), [](const auto &r) { return r.method == "POST"; });
        QVERIFY(post != sent.end());
        QCOMPARE(post->form, (devserver::Fields{{"title", "Receipt printer offline"},
                                                 {"description", "Since the update."},
                                                 {"ticket_type_id", "2"}}));
        // The reloaded list puts the new ticket first.
        QCOMPARE(controller->ticketsModel.data->first().title, tk::json::Text(QStringLiteral("Receipt printer offline")));
        // The closed sheet emptied the form.
        QVERIFY(controller->titleController->text().isEmpty() && controller->descriptionController->text().isEmpty() &&
                controller->ticketTypeController->text().isEmpty());
    }

    void theChecksStopAtTheFirstMissingField_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("typeDowns"); // 0: no type chosen
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        // The checks run in the order title, type, description, and only the first failure is
        // reported.
        QTest::newRow("no title, nothing else looked at") << "" << 0 << "" << "Please, Enter Ticket Subject.";
        QTest::newRow("no type, before the description") << "Printer" << 0 << "" << "Please, Select Ticket Type.";
        // A description typed without a type still fails on the type, which shows the type is
        // checked before the description.
        QTest::newRow("no type, description typed") << "Printer" << 0 << "Offline" << "Please, Select Ticket Type.";
        QTest::newRow("no description") << "Printer" << 1 << "" << "Please, fill up Ticket Description field";
    }
    void theChecksStopAtTheFirstMissingField()
    {
        QFETCH(QString, title);
        QFETCH(int, typeDowns);
        QFETCH(QString, description);
        QFETCH(QString, message);
        const int overlay = openCreateSheet();
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketTitleField"))->editor(), title);
        for (int i = 0; i < typeDowns; ++i)
            QTest::keyClick(find<CustomDropDownTextField>(QStringLiteral("ticketTypeField")), Qt::Key_Down);
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketDescriptionField"))->editor(), description);
        QTest::mouseClick(find<SubmitButton>(QStringLiteral("createTicketSubmit"))->button(), Qt::LeftButton);
        // Exactly one error snack is raised per submit, carrying the first missing field's
        // message.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: ") + message});
        QVERIFY(tk::nav().isOverlayOpen(overlay));
        QCOMPARE(postsTo(*world, "tickets"), size_t(0));
        // The sheet stays open, nothing is posted, and the title keeps what was typed.
        QCOMPARE(controller->titleController->text(), title); // the form keeps what was typed
    }

    void theBusyButtonSendsNothingASecondTime()
    {
        auto slow = reply(200, R"({"success":true,"message":"Created."})", 1);
        // The 300 ms delay keeps the request open long enough for the clicks on the busy button.
        slow.delayMs = 300;
        const int overlay = openCreateSheet();
        world->server.script("tickets", slow);
        controller->titleController->setText(QStringLiteral("Scanner"));
        // The fields are set through the controllers, not typed. The drop-down follows its
        // controller: id "3" shows as Hardware.
        controller->ticketTypeController->setText(QStringLiteral("3"));
        controller->descriptionController->setText(QStringLiteral("Battery"));
        auto *submit = find<SubmitButton>(QStringLiteral("createTicketSubmit"));
        QCOMPARE(find<CustomDropDownTextField>(QStringLiteral("ticketTypeField"))->currentText(),
                 QStringLiteral("Hardware")); // the held choice shows
        QTest::mouseClick(submit->button(), Qt::LeftButton);
        // The button turns busy at once. The busy button that replaces it must not start a second
        // send, whether clicked or pressed with Space.
        QVERIFY(submit->isBusy());
        QTest::mouseClick(submit->busyButton(), Qt::LeftButton);
        QTest::keyClick(submit->busyButton(), Qt::Key_Space);
        QTRY_VERIFY(!tk::nav().isOverlayOpen(overlay));
        // Only one POST reaches the server despite the three presses.
        QCOMPARE(postsTo(*world, "tickets"), size_t(1));
    }

    void aSheetOpenedAgainStartsEmpty()
    {
        int overlay = openCreateSheet();
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketTitleField"))->editor(), QStringLiteral("Half"));
        QTest::keyClick(find<CustomDropDownTextField>(QStringLiteral("ticketTypeField")), Qt::Key_Down);
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketDescriptionField"))->editor(), QStringLiteral("typed"));
        // Return on the close button closes the overlay at once. The sheet widget itself goes away
        // later, so that check polls.
        QTest::keyClick(find<QWidget>(QStringLiteral("bottomSheetCloseButton")), Qt::Key_Return);
        QVERIFY(!tk::nav().isOverlayOpen(overlay));
        QTRY_VERIFY(!find<CreateTicketBottomSheet>(QStringLiteral("createTicketBottomSheet")));

        overlay = openCreateSheet();
        // The new sheet starts with empty fields, no type chosen, and no submit marked as loading.
        QCOMPARE(find<CustomTextField>(QStringLiteral("ticketTitleField"))->text(), QString());
        QCOMPARE(find<CustomTextField>(QStringLiteral("ticketDescriptionField"))->text(), QString());
        QCOMPARE(find<CustomDropDownTextField>(QStringLiteral("ticketTypeField"))->currentIndex(), -1);
        QVERIFY(!controller->isSubmitLoading);
    }

    void theSheetShowsTheLoaderUntilTheTypesArrive()
    {
        auto slow = reply(200, R"({"success":true,"data":[{"id":1,"title":"General Support"}]})", 1);
        slow.delayMs = 300;
        world->server.script("tickets/ticket_types", slow);
        QList<bool> loading;
        // Records isLoading on every change signal. The expected {true, false} means loading is
        // announced exactly once on and once off.
        connect(controller, &tk::Controller::changed, this, [&] { loading << controller->isLoading; });
        CreateTicketBottomSheet::show();
        // Right after show the controller is still loading. The form's title field stays hidden
        // behind the loader until the types arrive.
        QVERIFY(controller->isLoading); // the list behind shows its loader too
        QVERIFY(find<QWidget>(QStringLiteral("customLoader"))->isVisible());
        QVERIFY(!find<QWidget>(QStringLiteral("ticketTitleField"))->isVisible());
        QTRY_VERIFY(!controller->isLoading);
        QCOMPARE(loading, (QList<bool>{true, false}));
        QVERIFY(find<QWidget>(QStringLiteral("ticketTitleField"))->isVisible());
        // Only the one type from the slow reply is offered.
        QCOMPARE(find<CustomDropDownTextField>(QStringLiteral("ticketTypeField"))->count(), 1);
    }

    void aReplyIsSentAndTheSheetCloses()
    {
        // Loads ticket 3 first, so the comment count before the reply is known.
        await(controller->loadTicketDetails(QStringLiteral("3")));
        const qsizetype before = controller->ticketDetailsModel.data->comments->size();
        const int overlay = AddReplyBottomSheet::show(QStringLiteral("3"));
        auto *message = find<CustomTextField>(QStringLiteral("ticketReplyField"));
        QTRY_VERIFY(message->editor()->hasFocus());
        QTest::keyClicks(message->editor(), QStringLiteral("Restarted it,"));
        // Return in the reply field inserts a line break instead of submitting. The newline is
        // part of the text sent.
        QTest::keyClick(message->editor(), Qt::Key_Return); // a line break in a message
        QTest::keyClicks(message->editor(), QStringLiteral("still offline."));
        QCOMPARE(controller->replyController->text(), QStringLiteral("Restarted it,\nstill offline."));
        QTest::mouseClick(find<SubmitButton>(QStringLiteral("ticketReplySubmit"))->button(), Qt::LeftButton);
        QVERIFY(find<SubmitButton>(QStringLiteral("ticketReplySubmit"))->isBusy());
        QTRY_VERIFY(!tk::nav().isOverlayOpen(overlay));
        // The sheet closes first; the details reload behind it, and only then is the success told.
        QTRY_VERIFY(tk::nav().currentSnackBar());
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: Your reply has been added.")});
        QCOMPARE(controller->ticketDetailsModel.data->comments->size(), before + 1);
        // The server receives the description with its line break intact.
        QCOMPARE(world->server.requestsTo("tickets/3/comment").front().field("description"),
                 std::string("Restarted it,\nstill offline."));
        // A sheet opened again shows the text last typed.
        AddReplyBottomSheet::show(QStringLiteral("3"));
        QTRY_VERIFY(find<CustomTextField>(QStringLiteral("ticketReplyField")));
        QCOMPARE(find<CustomTextField>(QStringLiteral("ticketReplyField"))->text(),
                 QStringLiteral("Restarted it,\nstill offline."));
    }

    // An accepted reply without a message shows the green bar alone, never the word "null".
    void anAcceptedReplyWithoutAMessage()
    {
        world->server.script("tickets/3/comment", reply(200, R"({"success":true})"));
        const int overlay = AddReplyBottomSheet::show(QStringLiteral("3"));
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketReplyField"))->editor(), QStringLiteral("Thanks"));
        QTest::mouseClick(find<SubmitButton>(QStringLiteral("ticketReplySubmit"))->button(), Qt::LeftButton);
        QTRY_VERIFY(!tk::nav().isOverlayOpen(overlay));
        QTRY_VERIFY(tk::nav().currentSnackBar());
        // With no message in the reply, the success snack carries an empty text after its prefix.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("success: ")});
    }

    void aRefusedReplyKeepsTheSheetAndItsText()
    {
        world->server.script("tickets/3/comment", reply(200, R"({"success":false,"message":"Ticket is closed."})"));
        const int overlay = AddReplyBottomSheet::show(QStringLiteral("3"));
        auto *submit = find<SubmitButton>(QStringLiteral("ticketReplySubmit"));
        // An empty field is refused before any send, with the prompt to enter a reply.
        QTest::mouseClick(submit->button(), Qt::LeftButton);
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Please, Enter Ticket Reply.")});
        QTest::keyClicks(find<CustomTextField>(QStringLiteral("ticketReplyField"))->editor(), QStringLiteral("Any news?"));
        QTest::mouseClick(submit->button(), Qt::LeftButton);
        // Waits for the busy state to end before reading the snacks, because the server's refusal
        // arrives asynchronously.
        QTRY_VERIFY(!submit->isBusy());
        // The refusal shows the server's own message. The sheet stays open and keeps the typed
        // text for another try.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{QStringLiteral("error: Ticket is closed.")});
        QVERIFY(tk::nav().isOverlayOpen(overlay));
        QCOMPARE(find<CustomTextField>(QStringLiteral("ticketReplyField"))->text(), QStringLiteral("Any news?"));
    }

    void aCommentShowsItsTextFilesAndFooter_data()
    {
        QTest::addColumn<QStringList>("files"); // "-" alone: no "files" at all
        QTest::newRow("no file list") << QStringList{"-"};
        QTest::newRow("an empty list") << QStringList{};
        QTest::newRow("one file") << QStringList{"wide.png"};
        QTest::newRow("two files, one that fails") << QStringList{"wide.png", "gone.png"};
    }
    void aCommentShowsItsTextFilesAndFooter()
    {
        QFETCH(QStringList, files);
        tk::NetworkImage::clearMemoryCache();
        world->server.script("/files/timeline_files/wide.png", pictureReply(QSize(400, 100), Qt::darkCyan));
        world->server.script("/files/timeline_files/gone.png", reply(404, "missing"));
        std::optional<QList<TicketFile>> list;
        // "-" stands for a comment whose files list is absent, while an empty column gives a
        // present but empty list.
        if (files != QStringList{"-"}) {
            list.emplace();
            for (const QString &name : files)
                list->append(file(name));
        }
        // Both caches for wide.png are cleared, so every row loads it from the server again.
        QFile::remove(tk::NetworkImage::cacheFileOf(TicketAttachment::urlOf(QStringLiteral("wide.png"))));

        TicketComment card(commentWith(list));
        card.resize(600, card.sizeHint().height());
        card.show();
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("ticketCommentText"))->text(),
                 QStringLiteral("The printer shows error 41.\nIt started today."));
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("ticketCommentAuthor"))->accessibleName(),
                 QStringLiteral("Hina Aslam"));
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("ticketCommentDate"))->accessibleName(),
                 QStringLiteral("07 Mar 2025"));
        const QList<TicketAttachment *> shown = card.attachments();
        // The card makes one attachment per file, and none when the list is absent.
        QCOMPARE(shown.size(), list ? list->size() : 0);
        for (TicketAttachment *a : shown) {
            QVERIFY(a->image()->url().startsWith(UrlContainer::attachmentUrl()));
            // Every attachment starts at the 30-high no-data picture while its image is loading.
            QCOMPARE(a->height(), 30); // the no-data picture while it loads
        }
        for (int i = 0; i < shown.size(); ++i) {
            TicketAttachment *a = shown.at(i);
            // The 404 file fails and keeps the 30-high placeholder, with no picture shown.
            if (files.at(i) == QLatin1String("gone.png")) {
                QTRY_COMPARE(a->image()->state(), tk::NetworkImage::State::Failed);
                QCOMPARE(a->height(), 30);
                QVERIFY(!a->showsPicture());
            } else {
                QTRY_COMPARE(a->image()->state(), tk::NetworkImage::State::Loaded);
                QTRY_COMPARE(a->height(), 200);
                // A 400 by 100 picture shown 200 high would be 800 wide. Its width is capped at
                // the attachment's own width, so the 4:1 shape holds up to that cap.
                QCOMPARE(a->image()->size(), QSize(std::min(a->width(), 800), 200)); // its shape kept
            }
        }
    }

    // One comment with nine attachments of a hostile server: eight SVGs declaring a poster's size
    // or a strip's, and a PNG declaring 5790 by 5790 (a hundred KB on the wire). Each SVG is kept
    // at the 200 high it is shown; the PNG is refused and its no-data picture stands instead.
    void nineAttachmentsAreEachKeptAtTheirBox()
    {
        tk::NetworkImage::clearMemoryCache();
        const QList<QSize> declared{{3000, 3000}, {5000, 2500}, {1200, 9000}, {9000, 1200},
                                    {4096, 4096}, {2000, 5000}, {5700, 5700}, {7000, 3000}};
        QList<TicketFile> files;
        for (int i = 0; i < declared.size(); ++i) {
            const QString name = QStringLiteral("drawing-%1.svg").arg(i);
            world->server.script("/files/timeline_files/" + name.toStdString(),
                                 reply(200, devserver::pictures::svgDrawing(declared[i].width(), declared[i].height(), 200)));
            QFile::remove(tk::NetworkImage::cacheFileOf(TicketAttachment::urlOf(name)));
            files.append(file(name));
        }
        // A large square PNG with a solid colour, served as the ninth file.
        world->server.script("/files/timeline_files/poster.png", reply(200, devserver::pictures::solidPng(5790, 5790, {9, 9, 9})));
        QFile::remove(tk::NetworkImage::cacheFileOf(TicketAttachment::urlOf(QStringLiteral("poster.png"))));
        files.append(file(QStringLiteral("poster.png")));

        TicketComment card(commentWith(files));
        card.resize(600, card.sizeHint().height());
        card.show();
        const QList<TicketAttachment *> shown = card.attachments();
        QCOMPARE(shown.size(), 9);
        for (int i = 0; i < declared.size(); ++i) {
            TicketAttachment *a = shown.at(i);
            QTRY_COMPARE(a->image()->state(), tk::NetworkImage::State::Loaded);
            QTRY_COMPARE(a->height(), 200);
            const qreal ratio = a->devicePixelRatioF();
            // 200 high; a strip wider than the card is kept as wide as a window may grow, a few
            // times what it shows at most.
            const QImage kept = a->image()->image();
            // The kept image is at most 200 device pixels high. For a ratio of 1.5 that is
            // qCeil(300) = 300.
            QVERIFY2(kept.height() <= qCeil(200 * ratio), qPrintable(QString::number(i)));
            // The kept area is at most four times the shown box. For a 600-wide image at a ratio
            // of 1, that is 4 × 600 × 200 = 480000 pixels.
            QVERIFY2(qreal(kept.width()) * kept.height() <= 4 * a->image()->width() * 200 * ratio * ratio,
                     qPrintable(QString::number(i)));
            // The declared size is still reported as the source size, even though far fewer pixels
            // are kept.
            QCOMPARE(a->image()->sourceSize(), declared[i]);
        }
        TicketAttachment *poster = shown.last();
        // The PNG fails, and the attachment keeps its 30-high placeholder, which stays visible.
        QTRY_COMPARE(poster->image()->state(), tk::NetworkImage::State::Failed);
        QCOMPARE(poster->height(), 30);
        QVERIFY(poster->placeholder()->isVisible());
    }

    // A file name from the server is one path segment of the attachment folder, whatever it holds.
    void anAttachmentNameCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tail");
        QTest::newRow("plain") << "scan_1.png" << "scan_1.png";
        // Each '/' is percent-encoded as %2F, so "../../etc/passwd" stays one segment and cannot
        // climb out of the attachment folder.
        QTest::newRow("a folder climb") << "../../etc/passwd" << "..%2F..%2Fetc%2Fpasswd";
        // '?', '=' and '#' are encoded too, so the name cannot start a query or a fragment. The
        // dots are left as they are.
        QTest::newRow("a query") << "a.png?x=1#top" << "a.png%3Fx%3D1%23top";
    }
    void anAttachmentNameCannotLeaveTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, tail);
        // The expected URL is the attachment folder's URL with only the encoded name appended.
        QCOMPARE(TicketAttachment::urlOf(name), UrlContainer::attachmentUrl() + tail);
    }
};

// Creates the application the sheets need and runs each private slot, with init and cleanup around
// every test. The moc include serves the Q_OBJECT class declared in this file.
QTEST_MAIN(TicketSheetsTest)
#include "test_ticket_sheets.moc"
