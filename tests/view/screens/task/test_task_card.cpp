// The task card and the painted list of cards: the cleaned description, the texts and colours
// a card shows, its tap rule, and the list's taps from the mouse, the keyboard and the
// accessibility tree.

#include "core/utils/color_resources.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/screens/task/task_card.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_list.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Starts every task with id "1" and the title "Design the schema", lets fill change any field, and
// returns it as a shared const task. That default title shows up in the expected accessible texts.
TaskRef makeTask(std::function<void(Task &)> fill)
{
    Task t;
    t.id = QStringLiteral("1");
    t.title = QStringLiteral("Design the schema");
    fill(t);
    return std::make_shared<const Task>(t);
}

using Text = std::optional<QString>;

} // namespace

// The World is made fresh before each test function and dropped after it, so no task, sheet or
// navigation state carries over.
class TaskCardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    void init() { world = std::make_unique<testing::World>(); }
    void cleanup() { world.reset(); }

    // Tags are removed as if they were spaces, "&nbsp;" and Unicode blanks become spaces, and runs
    // of blanks collapse to one and are trimmed. Other entities and "&NBSP;" stay as written.
    void descriptionIsCleaned_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("tags and nbsp") << "<p>Plan <b>the</b>&nbsp;rollout</p>" << "Plan the rollout";
        QTest::newRow("runs of white space") << "  one\n\n\ttwo   three " << "one two three";
        QTest::newRow("only tags and blanks") << "<p> </p><br/>&nbsp;" << "";
        QTest::newRow("other entities stay") << "Fish &amp; chips&NBSP;now" << "Fish &amp; chips&NBSP;now";
        // A tag counts as a space even across a line break. For example, "a<span\nclass=...>b"
        // gives "a b".
        QTest::newRow("a tag that spans lines") << "a<span\nclass=\"x\">b</span>" << "a b";
        QTest::newRow("no markup") << "Plain text" << "Plain text";
        QTest::newRow("a non-breaking space") << QStringLiteral("one\u00A0\u00A0two") << "one two";
        QTest::newRow("an em space and a narrow one") << QStringLiteral("one\u2003two\u202Fthree") << "one two three";
        QTest::newRow("ideographic and line separators") << QStringLiteral("\u3000one\u2028two\u2029") << "one two";
        QTest::newRow("a next-line character") << QStringLiteral("one\u0085two") << "one two";
        QTest::newRow("only unicode blanks between tags") << QStringLiteral("<p>\u00A0\u2003</p>") << "";
        // U+200B is not counted as a blank, so it stays between the words.
        QTest::newRow("a zero-width space is no blank") << QStringLiteral("one\u200Btwo") << QStringLiteral("one\u200Btwo");
        // The first "<" runs to the ">" of "<b>", dropping " 2 and <b", and "</b>" becomes a
        // space. That gives "1 " + "3" → "1 3".
        QTest::newRow("a < before a tag starts that tag") << "1 < 2 and <b>3</b>" << "1 3";
        // After "</i>" no ">" follows any "<", so each one stays as text.
        QTest::newRow("a < with no > after it is text") << "<i>1</i> < 2 << 3" << "1 < 2 << 3";
        QTest::newRow("empty") << "" << "";
    }

    // A card cleans its description for every paint and every height: a description of a
    // megabyte is read only as far as a card can show, whatever its markup.
    void aLongDescriptionIsReadOnlyAsFarAsACardShows_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("starts");
        // 18 characters repeated 60000 times, about a million characters.
        const QString words = QStringLiteral("Plan the rollout. ").repeated(60000);
        QTest::newRow("a megabyte of words") << words << "Plan the rollout. Plan the rollout.";
        QTest::newRow("a megabyte of markup around words")
            << QStringLiteral("<p><span class=\"note\">Count</span> the <b>bins</b>.</p>").repeated(25000)
            << "Count the bins . Count the bins .";
        // The attribute is 1<<20 characters long, so reading stops inside the tag. The unfinished
        // tag is dropped, and the ellipsis follows "Map the bins" with no space.
        QTest::newRow("a tag that runs past what is read")
            << QStringLiteral("Map the bins <span title=\"") + QStringLiteral("x").repeated(1 << 20) + QStringLiteral("\">later</span>")
            << QString::fromUtf8("Map the bins\u2026");
        // Five ideographs repeated 200000 times: a million characters with no blank to cut at.
        QTest::newRow("ideographs") << QString::fromUtf8("合同協議書").repeated(200000) << QString::fromUtf8("合同協議書合同協議書");
    }
    void aLongDescriptionIsReadOnlyAsFarAsACardShows()
    {
        QFETCH(QString, description);
        QFETCH(QString, starts);
        const QString cleaned = TaskCard::cleanedDescription(description);
        // Only the start is compared, since the cut point depends on how far the card reads.
        QVERIFY2(cleaned.startsWith(starts), qPrintable(cleaned.left(80)));
        QVERIFY(cleaned.endsWith(QChar(0x2026)));
        // However long the input, the cleaned text is at most 2049 characters and ends with the
        // ellipsis U+2026.
        QVERIFY2(cleaned.size() <= 2049, qPrintable(QString::number(cleaned.size())));
    }
    void descriptionIsCleaned()
    {
        QFETCH(QString, description);
        QFETCH(QString, cleaned);
        QCOMPARE(TaskCard::cleanedDescription(description), cleaned);
    }

    void cardTexts_data()
    {
        // Text is an optional string, so the rows can tell an absent field from an empty one.
        QTest::addColumn<Text>("title");
        QTest::addColumn<Text>("statusTitle");
        QTest::addColumn<Text>("assignee");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownStatus");
        QTest::addColumn<QString>("shownAssignee");
        // Status titles are title-cased ("in review" becomes "In Review", "TO DO" becomes "To
        // Do"). A missing title shows "Untitled Task", and an empty or missing assignee shows
        // "Unassigned".
        QTest::newRow("all present") << Text("Go live") << Text("in review") << Text("Sana Malik") << "Go live"
                                     << "In Review" << "Sana Malik";
        QTest::newRow("no title") << Text() << Text("TO DO") << Text("Bilal") << "Untitled Task" << "To Do" << "Bilal";
        // An absent status title gives an empty status text, not a placeholder.
        QTest::newRow("empty assignee") << Text("x") << Text() << Text("") << "x" << "" << "Unassigned";
        QTest::newRow("no assignee") << Text("x") << Text("done") << Text() << "x" << "Done" << "Unassigned";
    }
    void cardTexts()
    {
        QFETCH(Text, title);
        QFETCH(Text, statusTitle);
        QFETCH(Text, assignee);
        Task t;
        t.title = title;
        t.statusTitle = statusTitle;
        t.assignedToUser = assignee;
        QTEST(TaskCard::titleText(t), "shownTitle");
        QTEST(TaskCard::statusText(t), "shownStatus");
        QTEST(TaskCard::assigneeText(t), "shownAssignee");
    }

    void theStatusPillIsCapitalisedBeforeItIsTranslated()
    {
        // The table holds only the capitalised key "In Review". The lookup matches it only because
        // "in review" is capitalised before translation.
        tk::Translations::instance().addTable(QStringLiteral("fr_FR"), {{QStringLiteral("In Review"), QStringLiteral("En revue")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        Task t;
        t.statusTitle = QStringLiteral("in review");
        QCOMPARE(TaskCard::statusText(t), QStringLiteral("En revue"));
    }

    void statusColourAndSubTaskMark_data()
    {
        QTest::addColumn<Text>("statusId");
        QTest::addColumn<Text>("parentTaskId");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("subTask");
        // No status id gives near-black. 2 and 7 give blue, 3 amber and 5 green. A task counts as
        // a sub-task only when its parent id is set and is not "0".
        QTest::newRow("no status id: near-black") << Text() << Text() << ColorResources::statusNearBlack << false;
        QTest::newRow("2 blue") << Text("2") << Text("0") << ColorResources::statusBlue << false;
        QTest::newRow("3 amber, a sub-task") << Text("3") << Text("12") << ColorResources::statusAmber << true;
        QTest::newRow("5 green") << Text("5") << Text("0") << ColorResources::statusGreen << false;
        QTest::newRow("7 blue") << Text("7") << Text() << ColorResources::statusBlue << false;
    }
    void statusColourAndSubTaskMark()
    {
        QFETCH(Text, statusId);
        QFETCH(Text, parentTaskId);
        Task t;
        t.statusId = statusId;
        t.parentTaskId = parentTaskId;
        QTEST(TaskCard::statusColor(t), "color");
        QTEST(TaskCard::isSubTask(t), "subTask");
    }

    // A description that cleans to nothing leaves out the description line; a long one takes at
    // most two lines.
    void theDescriptionLineTakesAtMostTwoLines()
    {
        // Every height is asked at the same width of 420. The first description cleans to nothing,
        // so its card must be as tall as one with no description.
        const int none = TaskCard(makeTask([](Task &t) { t.description = QStringLiteral("<p> &nbsp; </p>"); }))
                             .heightForWidth(420);
        const int absent = TaskCard(makeTask([](Task &) {})).heightForWidth(420);
        const int oneLine = TaskCard(makeTask([](Task &t) { t.description = QStringLiteral("Short"); })).heightForWidth(420);
        const QString longText = QStringLiteral("word ").repeated(200);
        const int twoLines = TaskCard(makeTask([&](Task &t) { t.description = longText; })).heightForWidth(420);
        // Three times the two-line text is no taller, because the description line stops at two
        // lines.
        const int longer = TaskCard(makeTask([&](Task &t) { t.description = longText.repeated(3); })).heightForWidth(420);
        QCOMPARE(none, absent);
        QVERIFY(oneLine > absent);
        QVERIFY(twoLines > oneLine);
        QCOMPARE(longer, twoLines);
    }

    void theAccessibleTextIsWhatTheCardShows()
    {
        const TaskRef task = makeTask([](Task &t) {
            t.statusTitle = QStringLiteral("in progress");
            t.description = QStringLiteral("<p>Map the <b>bins</b></p>");
            t.assignedToUser = QString();
            t.deadline = QStringLiteral("2026-04-01");
        });
        // The parts are title, capitalised status, cleaned description, the assignee placeholder
        // for an empty name, then the deadline, joined with ", ".
        QCOMPARE(TaskCard(task).accessibleText(),
                 QStringLiteral("Design the schema, In Progress, Map the bins, Unassigned, 2026-04-01"));
        // No deadline, no calendar item.
        const TaskRef noDeadline = makeTask([](Task &t) { t.deadline = QString(); });
        // With no status title and no description, those parts are left out rather than joined as
        // empty texts.
        QCOMPARE(TaskCard(noDeadline).accessibleText(), QStringLiteral("Design the schema, Unassigned"));
    }

    void aTapRunsOnTapInsteadOfOpeningTheInspector()
    {
        int taps = 0;
        // When an onTap callback is given, tap runs it once and no bottom sheet opens.
        TaskCard(makeTask([](Task &) {}), {}, true, [&] { ++taps; }).tap();
        QCOMPARE(taps, 1);
        QVERIFY(!tk::nav().isBottomSheetOpen());
    }

    void aTapOpensTheInspectorWithTheSameTaskAndCallback()
    {
        const TaskRef task = makeTask([](Task &) {});
        int updates = 0;
        // With no onTap, tap opens a CustomBottomSheet whose child is the task inspector.
        TaskCard(task, [&] { ++updates; }).tap();
        QVERIFY(tk::nav().isBottomSheetOpen());
        auto *sheet = qobject_cast<CustomBottomSheet *>(tk::nav().topOverlay());
        QVERIFY(sheet);
        auto *inspector = qobject_cast<TaskDetailsBottomSheet *>(sheet->child());
        QVERIFY(inspector);
        // The inspector holds the very same task object (same pointer), not a copy.
        QCOMPARE(inspector->task().get(), task.get());
    }

    void theListTapsFromMouseKeyboardAndAccessibility()
    {
        TaskList list(8);
        list.resize(400, 600);
        list.setTasks({makeTask([](Task &t) { t.id = QStringLiteral("1"); }),
                       makeTask([](Task &t) { t.id = QStringLiteral("2"); }),
                       makeTask([](Task &t) { t.id = QStringLiteral("3"); })});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The tapped signal carries the tapped row as its first argument.
        QSignalSpy taps(&list, &TaskList::tapped);

        // A click at the centre of row 1's rectangle gives one tap with row 1.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.taskModel()->index(1)).center());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.takeFirst().at(0).toInt(), 1);

        list.setFocus();
        list.setCurrentIndex(list.taskModel()->index(0));
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(taps.size(), 0); // moving the keyboard's row is no tap
        QCOMPARE(list.currentIndex().row(), 1);
        // Return and Space each tap the current row, row 1, so together they give two taps.
        QTest::keyClick(&list, Qt::Key_Return);
        QTest::keyClick(&list, Qt::Key_Space);
        QCOMPARE(taps.size(), 2);
        QCOMPARE(taps.at(1).at(0).toInt(), 1);
        taps.clear();

        // What a screen reader does to pick a row: the cell's toggle action selects it.
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(&list);
        QAccessibleInterface *cell = nullptr;
        // Every task shares the default title, so the row index picks the cell. Row 2 is the third
        // task.
        for (int i = 0; i < view->childCount(); ++i)
            if (view->child(i)->text(QAccessible::Name).startsWith(QLatin1String("Design the schema")) &&
                view->child(i)->tableCellInterface() && view->child(i)->tableCellInterface()->rowIndex() == 2)
                cell = view->child(i);
        QVERIFY(cell);
        QVERIFY(cell->actionInterface());
        // The toggle action taps row 2 and leaves the selection empty.
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps.at(0).at(0).toInt(), 2);
        QVERIFY(list.selectionModel()->selectedIndexes().isEmpty());
    }

    // The usual press ripple: the card is washed lighter while the mouse button is down on it,
    // more than by the hover alone, and only then.
    void aCardShowsThePressWhileTheButtonIsDown()
    {
        TaskList list(8);
        list.resize(400, 600);
        list.setTasks({makeTask([](Task &t) { t.id = QStringLiteral("1"); }),
                       makeTask([](Task &t) { t.id = QStringLiteral("2"); })});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect row = list.visualRect(list.taskModel()->index(0));
        // In the card's padding at its end, where no text is drawn.
        const QPoint probe(row.right() - 5, row.center().y());
        const auto shade = [&] { return list.viewport()->grab().toImage().pixelColor(probe).lightness(); };
        // Hovering first makes the idle shade include the hover wash, so the held shade must beat
        // the hover alone.
        QTest::mouseMove(list.viewport(), row.center());
        const int idle = shade();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, row.center());
        // pressedRow follows the button: 0 while it is down on row 0, and -1 once it is released.
        QCOMPARE(list.pressedRow(), 0);
        const int held = shade();
        QVERIFY2(held > idle, qPrintable(QStringLiteral("held %1, idle %2").arg(held).arg(idle)));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(list.pressedRow(), -1);
        QVERIFY(shade() < held);
    }

    // A list makes each task's texts once, its description cleaned once: not again for a
    // height question, a paint, a resize or a filter that keeps the task; a reload (new tasks)
    // or another language makes them again, and the list shows the new ones.
    void eachTasksTextsAreMadeOnce()
    {
        QList<TaskRef> tasks;
        // Forty tasks, each with its own marked-up description and a status that needs
        // capitalising.
        for (int i = 0; i < 40; ++i)
            tasks << makeTask([i](Task &t) {
                t.id = QString::number(i);
                t.statusTitle = QStringLiteral("in review");
                t.description = QStringLiteral("<p>Step <b>%1</b>&nbsp;of the plan</p>").arg(i);
            });
        TaskList list(8);
        list.resize(400, 600);
        list.setTasks(tasks);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The forced paint lays out every row, and each row's height needs that task's
        // description.
        list.viewport()->repaint();
        // Every row's height depends on its description, so every task has its texts now.
        QCOMPARE(list.taskModel()->textsMade(), 40);
        // A shared pointer to row 0's texts is kept, so a later check can tell whether the same
        // texts survive.
        const auto first = list.taskModel()->textsAt(0);
        QCOMPARE(first->description, QStringLiteral("Step 0 of the plan"));
        // Resizing, relaying out, scrolling to the end and painting again must neither make new
        // texts nor replace row 0's.
        list.resize(300, 500);
        list.doItemsLayout();
        list.viewport()->repaint();
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        list.viewport()->repaint();
        QCOMPARE(list.taskModel()->textsMade(), 40);
        QCOMPARE(list.taskModel()->textsAt(0).get(), first.get());

        // A filter keeps the tasks it keeps, and their texts with them.
        list.setTasks(tasks.mid(10, 5));
        list.doItemsLayout();
        list.viewport()->repaint();
        QCOMPARE(list.taskModel()->textsMade(), 40);
        list.setTasks(tasks);
        list.doItemsLayout();
        QCOMPARE(list.taskModel()->textsMade(), 40);
        QCOMPARE(list.taskModel()->textsAt(0).get(), first.get());

        // A reload brings new tasks: their texts are made anew.
        QList<TaskRef> reloaded;
        // The copies have the same fields but are new objects. Texts follow the object, not its
        // content, so three more are made: 43.
        for (const TaskRef &task : tasks.mid(0, 3))
            reloaded << std::make_shared<const Task>(*task);
        list.setTasks(reloaded);
        list.doItemsLayout();
        QCOMPARE(list.taskModel()->textsMade(), 43);

        tk::Translations::instance().addTable(QStringLiteral("fr_FR"), {{QStringLiteral("In Review"), QStringLiteral("En revue")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        // After the language change the texts are made again in French. QTRY waits because the
        // list may update after the change.
        QTRY_VERIFY(list.taskModel()->data(list.taskModel()->index(0), Qt::AccessibleTextRole)
                        .toString()
                        .startsWith(QStringLiteral("Design the schema, En revue, Step 0")));
        QCOMPARE(list.taskModel()->textsAt(0)->status, QStringLiteral("En revue"));
        // Translations are cleared here, since this class has no cleanup step that clears them.
        tk::Translations::instance().clear();
    }

    void theSelectedLookFollowsTheSelectedId()
    {
        TaskList list(8);
        list.setTasks({makeTask([](Task &t) { t.id = QStringLiteral("4"); }),
                       makeTask([](Task &t) { t.id = QStringLiteral("5"); })});
        // The selected id picks the card by task id, so id "5" marks row 1 only.
        list.taskModel()->setSelectedId(QStringLiteral("5"));
        QVERIFY(!list.cardAt(0).isSelected);
        QVERIFY(list.cardAt(1).isSelected);
        // Those who do not see the selected look hear it.
        QCOMPARE(list.taskModel()->data(list.taskModel()->index(1), Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("Selected"));
        QCOMPARE(list.taskModel()->data(list.taskModel()->index(0), Qt::AccessibleDescriptionRole).toString(), QString());
        // With the selection cleared no card is selected. Row 0's accessible text is the card's
        // own text, with nothing added for selection.
        list.taskModel()->setSelectedId(std::nullopt);
        QVERIFY(!list.cardAt(1).isSelected);
        QCOMPARE(list.taskModel()->data(list.taskModel()->index(0), Qt::AccessibleTextRole).toString(),
                 TaskCard(list.taskModel()->taskAt(0)).accessibleText());
    }
};

QTEST_MAIN(TaskCardTest)
#include "test_task_card.moc"
