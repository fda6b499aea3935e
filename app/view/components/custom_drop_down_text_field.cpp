#include "view/components/custom_drop_down_text_field.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/widgets/accessible.h"
#include "tk/widgets/icons.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QWindow>

namespace {

// What the field asks: its accessible name when a form gave it one, else its hint.
QString questionOf(const CustomDropDownTextField *field)
{
    const QString name = field->accessibleName();
    return name.isEmpty() ? field->placeholderText() : name;
}

// The question as the field's label. Qt's bridge to the Linux accessibility bus hands on a
// combo box's name, relations and children but not its value, and screen readers there read a
// combo box as its label, its role and then its name, which they take for the choice: so the
// choice is the field's name and the question a label of its own, labelling the field.
class QuestionAccessible : public QAccessibleInterface {
public:
    explicit QuestionAccessible(CustomDropDownTextField *field) : m_field(field) {}

    bool isValid() const override { return m_field; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_field ? m_field->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_field ? QAccessible::queryAccessibleInterface(m_field.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        if (!(match & QAccessible::Labelled) || !parent())
            return {};
        return {{parent(), QAccessible::Labelled}};
    }

    QString text(QAccessible::Text t) const override
    {
        return m_field && t == QAccessible::Name ? questionOf(m_field) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    // Where the field is: the question is asked there (and shown there until a choice is made).
    QRect rect() const override
    {
        return m_field ? QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_field)
            s.invalid = true;
        else if (!m_field->isVisible())
            s.invisible = true;
        return s;
    }

private:
    QPointer<CustomDropDownTextField> m_field;
};

// The field as a combo box: named by what it shows (the chosen entry, else the question), the
// chosen entry also its value, labelled by its question. Its children are the open menu's list,
// whose chosen entry is the selected one, and the question.
class DropDownAccessible : public QAccessibleWidget {
public:
    explicit DropDownAccessible(CustomDropDownTextField *field) : QAccessibleWidget(field, QAccessible::ComboBox) {}
    ~DropDownAccessible() override
    {
        if (m_question)
            QAccessible::deleteAccessibleInterface(m_question);
    }

    CustomDropDownTextField *field() const { return static_cast<CustomDropDownTextField *>(object()); }

    QAccessibleInterface *question() const
    {
        if (QAccessibleInterface *known = m_question ? QAccessible::accessibleInterface(m_question) : nullptr)
            return known;
        auto *iface = new QuestionAccessible(field());
        m_question = QAccessible::registerAccessibleInterface(iface);
        return iface;
    }

    QString text(QAccessible::Text t) const override
    {
        const bool chosen = field()->currentIndex() >= 0;
        switch (t) {
        case QAccessible::Name:
#ifdef Q_OS_WIN
            // UI Automation hands the value on too, and screen readers there read it after the
            // name: the name stays the question, as it does for Qt's own combo box.
            return questionOf(field());
#else
            return chosen ? field()->currentText() : questionOf(field());
#endif
        case QAccessible::Value: return chosen ? field()->currentText() : QString();
        default: return QAccessibleWidget::text(t);
        }
    }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto all = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label)
            all.append({question(), QAccessible::Label});
        return all;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = field()->view()->isVisible();
        return s;
    }
    int childCount() const override { return 2; }
    QAccessibleInterface *child(int index) const override
    {
        switch (index) {
        case 0: return QAccessible::queryAccessibleInterface(field()->view());
        case 1: return question();
        default: return nullptr;
        }
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == field()->view())
            return 0;
        return m_question && child == QAccessible::accessibleInterface(m_question) ? 1 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction())
            return QAccessibleWidget::doAction(name);
        QComboBox *box = field();
        if (box->view()->isVisible())
            box->hidePopup();
        else
            box->showPopup();
    }

private:
    mutable QAccessible::Id m_question = 0;
};

QAccessibleInterface *dropDownFactory(const QString &, QObject *object)
{
    auto *field = qobject_cast<CustomDropDownTextField *>(object);
    return field ? new DropDownAccessible(field) : nullptr;
}

} // namespace

CustomDropDownTextField::CustomDropDownTextField(Options options, QWidget *parent)
    : QComboBox(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("customDropDownTextField"));
    setFixedHeight(50);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFont(AppTheme::font(13));
    setPlaceholderText(m_options.hintText);
    setFocusPolicy(Qt::StrongFocus);
    setItems(m_options.items);
    setCurrentIndex(-1);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (m_options.onChanged)
            m_options.onChanged(itemData(index));
        update();
    });
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { markChoice(); });
    AppTheme::follow(this, [this] { restyle(); });
    tk::adoptAccessible<DropDownAccessible>(this, dropDownFactory);
}

void CustomDropDownTextField::restyle()
{
    const AppTheme::Data &t = AppTheme::current();
    // The box is painted here; the open menu takes its fill.
    AppStyle::setMenuFill(this, m_options.dropDownColor.isValid() ? m_options.dropDownColor : t.card);
    update();
}

void CustomDropDownTextField::setItems(const QList<DropDownItem> &items)
{
    const QVariant chosen = currentData();
    const QSignalBlocker block(this);
    clear();
    for (const DropDownItem &item : items)
        addItem(item.text, item.value);
    m_options.items = items;
    setCurrentIndex(chosen.isValid() ? findData(chosen) : -1);
    markChoice(); // the blocked signal does not
}

void CustomDropDownTextField::markChoice()
{
    // The menu's list selects what its highlight passes over and keeps that once it closes; the
    // entry it marks selected is the one chosen, whichever way the choice was made.
    QItemSelectionModel *selection = view()->selectionModel();
    if (!selection)
        return;
    const QModelIndex chosen = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (chosen.isValid())
        selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
}

void CustomDropDownTextField::setValue(const QVariant &value)
{
    setCurrentIndex(findData(value));
}

bool CustomDropDownTextField::validate()
{
    m_error = m_options.validator ? m_options.validator(currentData()) : QString();
    setToolTip(m_error);
    update();
    return m_error.isEmpty();
}

void CustomDropDownTextField::resetValidation()
{
    m_error.clear();
    setToolTip(QString());
    update();
}

void CustomDropDownTextField::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    update();
}

void CustomDropDownTextField::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    update();
}

bool CustomDropDownTextField::event(QEvent *event)
{
    const bool handled = QComboBox::event(event);
    // The application's sheet gives combo boxes a smaller minimum height; this field is 50 high.
    if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
        setFixedHeight(50);
    return handled;
}

void CustomDropDownTextField::showPopup()
{
    QComboBox::showPopup();
    // The menu opens under the field, as wide as it.
    if (QWidget *popup = view()->window())
        popup->setMinimumWidth(width());
}

void CustomDropDownTextField::hidePopup()
{
    QComboBox::hidePopup();
    markChoice();
}

void CustomDropDownTextField::paintEvent(QPaintEvent *)
{
    const AppTheme::Data &t = AppTheme::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border(0x3A, 0x3A, 0x3A);
    const bool error = !m_error.isEmpty();
    if (hasFocus() && !error)
        border = ColorResources::gold;
    else if (error && !hasFocus())
        border = ColorResources::statusRed;
    p.setPen(QPen(border, 1));
    p.setBrush(m_options.fillColor.isValid() ? m_options.fillColor : t.card);
    p.drawRoundedRect(box, 8, 8);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect textArea = rect().adjusted(rtl ? 36 : 12, 0, rtl ? -12 : -36, 0);
    const bool chosen = currentIndex() >= 0;
    p.setFont(font());
    p.setPen(chosen ? t.bodyText : t.inputHintText);
    const QString shown = chosen ? currentText() : placeholderText();
    tk::bidi::drawText(p, textArea, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft),
               p.fontMetrics().elidedText(shown, Qt::ElideRight, textArea.width()));
    const QRectF arrow(rtl ? 8 : width() - 32, (height() - 24) / 2.0, 24, 24);
    tk::icons::paint(p, arrow, QStringLiteral("arrow_drop_down"), t.bodyText);
}
