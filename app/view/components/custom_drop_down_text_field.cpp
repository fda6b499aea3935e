#include "view/components/custom_drop_down_text_field.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/widgets/accessible.h"
#include "tk/widgets/icons.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// What the field asks for is its name (its label, else its hint) and the chosen entry is its
// value; Qt's combo box would announce the entry alone, leaving the question unsaid. The open
// menu's list stays its child, so its entries can be found and picked there.
class DropDownAccessible : public QAccessibleWidget {
public:
    explicit DropDownAccessible(CustomDropDownTextField *field) : QAccessibleWidget(field, QAccessible::ComboBox) {}

    CustomDropDownTextField *field() const { return static_cast<CustomDropDownTextField *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = field()->accessibleName();
            return name.isEmpty() ? field()->placeholderText() : name;
        }
        case QAccessible::Value: return field()->currentIndex() >= 0 ? field()->currentText() : QString();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = field()->view()->isVisible();
        return s;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(field()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == field()->view() ? 0 : -1;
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
    p.drawText(textArea, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               p.fontMetrics().elidedText(shown, Qt::ElideRight, textArea.width()));
    const QRectF arrow(rtl ? 8 : width() - 32, (height() - 24) / 2.0, 24, 24);
    tk::icons::paint(p, arrow, QStringLiteral("arrow_drop_down"), t.bodyText);
}
