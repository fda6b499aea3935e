/*
 * Builds an outlined text field. FieldFrame paints the box, its border and a label that floats
 * from inside the box onto its top edge. CustomTextField places a QLineEdit, or a QPlainTextEdit
 * for several lines, inside that frame, with an optional eye button and an error label below.
 * Controller changes, edits and focus changes all pass through updateFloat(), which animates the
 * frame's floatProgress. validate() writes the error label and turns the frame's border red.
 */
#include "view/components/custom_text_field.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kLabelRoom = 8;   // above the box, for the floated label
constexpr int kBoxHeight = 48;  // one line
constexpr int kSidePadding = 12;
constexpr qreal kRadius = 8;

// The outlined box: fill, the thin border with a gap for the floated label, and the label.
class FieldFrame : public QWidget {
public:
    explicit FieldFrame(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("fieldFrame")); }

    QString label;
    qreal floatProgress = 0; // 0 resting inside, 1 floated onto the border
    bool multiLine = false;
    bool hasError = false;
    QColor fill;
    QColor hint;
    QColor border; // invalid: the hint colour at 0.5
    const QWidget *editor = nullptr;

    // Inset by 0.25 so the thin border stays inside the widget; the top starts at kLabelRoom,
    // leaving a strip for the floated label centred on the top edge.
    QRectF box() const { return QRectF(0.25, kLabelRoom + 0.25, width() - 0.5, height() - kLabelRoom - 0.5); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF b = box();
        QPainterPath shape;
        shape.addRoundedRect(b, kRadius, kRadius);
        p.fillPath(shape, fill);

        // The label shrinks from 13 to 11 pixels as it floats, so it is 12 pixels at progress 0.5.
        const qreal size = 13 - 2 * floatProgress;
        QFont f = AppTheme::font(13);
        f.setPixelSize(std::max(1, qRound(size)));
        const QFontMetricsF fm(f);
        const qreal labelWidth = fm.horizontalAdvance(label);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // At rest, a single-line label is centred vertically and a multi-line one sits 12 below
        // the top; floated, it is centred on the top edge. y moves linearly between the two.
        const qreal restY = multiLine ? b.top() + 12 + fm.ascent() : b.center().y() + fm.ascent() / 2 - fm.descent() / 2;
        const qreal floatY = b.top() + fm.ascent() / 2 - fm.descent() / 2;
        const qreal y = restY + (floatY - restY) * floatProgress;
        const qreal x = rtl ? b.right() - kSidePadding - labelWidth : b.left() + kSidePadding;

        p.save();
        if (floatProgress > 0.01 && !label.isEmpty()) {
            // The border leaves a gap where the floated label sits on it.
            QPainterPath clip;
            clip.addRect(rect());
            QPainterPath gap;
            // The gap widens with progress: a 40-wide label fully floated cuts 48 from x - 4. It
            // is 17 high, so it reaches just past the box top at 8.25. save/restore keeps the clip
            // away from the label.
            gap.addRect(QRectF(x - 4, 0, (labelWidth + 8) * floatProgress, kLabelRoom * 2 + 1));
            p.setClipPath(clip.subtracted(gap));
        }
        // An error gives a 1-wide red border, a custom colour a 1-wide border, and neither the
        // hint colour at 0.5.
        if (hasError)
            p.setPen(QPen(ColorResources::statusRed, 1.0));
        else
            p.setPen(border.isValid() ? QPen(border, 1.0) : QPen(hint, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        // The keyboard's focus ring inside the border, which stays as it is, with the same gap.
        if (tk::showsFocusRing(editor))
            tk::paintFocusRing(p, b, kRadius, fill);
        p.restore();

        p.setFont(f);
        // The label turns red only once it is more than half floated; a resting label keeps the
        // hint colour.
        p.setPen(hasError && floatProgress > 0.5 ? ColorResources::statusRed : hint);
        // At the spot placed above for the direction, and read in its own.
        tk::bidi::drawText(p, QRectF(x, y - fm.ascent(), labelWidth + 1, fm.ascent() + fm.descent()),
                           Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, label);
    }
};

} // namespace

CustomTextField::CustomTextField(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("customTextField"));
    // A controller or focus node made here is a child of this field and is deleted with it.
    m_controller = m_options.controller ? m_options.controller : new tk::TextController(this);
    m_focusNode = m_options.focusNode ? m_options.focusNode : new tk::FocusNode(this);
    // A Multiline type makes a QPlainTextEdit even when maxLines is 1, sized for one line.
    const bool multi = m_options.maxLines > 1 || m_options.textInputType == TextInputType::Multiline;

    auto *frame = new FieldFrame(this);
    frame->multiLine = multi;
    m_frame = frame;
    auto *row = new QHBoxLayout(frame);
    // Multi-line editors start 20 below the label strip, leaving room for the label resting at the
    // top; single-line ones start 6 below.
    row->setContentsMargins(tk::bidi::alongRow(frame, kSidePadding, kLabelRoom + (multi ? 20 : 6), kSidePadding - 4, multi ? 8 : 0));
    row->setSpacing(4);

    QWidget *editorWidget;
    if (multi) {
        m_multi = new QPlainTextEdit(frame);
        // Tab moves focus on instead of typing a tab character.
        m_multi->setTabChangesFocus(true);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->document()->setDocumentMargin(0);
        m_multi->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        editorWidget = m_multi;
    } else {
        m_line = new QLineEdit(frame);
        m_line->setFrame(false);
        editorWidget = m_line;
    }
    editorWidget->setObjectName(QStringLiteral("input"));
    frame->editor = editorWidget;
    editorWidget->setFont(AppTheme::font(13));
    row->addWidget(editorWidget, 1);

    if (m_options.isPassword && m_options.isShowSuffixIcon) {
        m_eye = new tk::IconButton(QStringLiteral("visibility_off"), AppTheme::current().hint, 20, frame);
        m_eye->setObjectName(QStringLiteral("passwordToggle"));
        m_eye->setExtent(36);
        row->addWidget(m_eye, 0, Qt::AlignVCenter);
        connect(m_eye, &QAbstractButton::clicked, this, &CustomTextField::_toggle);
    }

    const int lines = std::max(1, m_options.maxLines);
    const int lineHeight = QFontMetrics(AppTheme::font(13)).lineSpacing();
    // One line gives 8 + 48 = 56. Three lines of 16-pixel spacing give 8 + 48 + 30 = 86.
    frame->setFixedHeight(kLabelRoom + (multi ? lines * lineHeight + 30 : kBoxHeight));

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("fieldError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    look::setTextStyle(m_errorLabel, ColorResources::statusRed, 12);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(frame);
    column->addWidget(m_errorLabel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    switch (m_options.textInputType) {
    case TextInputType::EmailAddress:
        editorWidget->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        break;
    case TextInputType::Number:
        editorWidget->setInputMethodHints(Qt::ImhDigitsOnly);
        break;
    case TextInputType::Phone:
        editorWidget->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    default:
        break;
    }

    // onChanged hears the user's edits, not the texts a controller puts in: the controller's
    // change is bracketed by the two connections around the binding.
    connect(m_controller, &tk::TextController::textChanged, this, [this] { m_syncing = true; });
    if (m_line)
        tk::bindText(m_line, m_controller);
    else
        tk::bindText(m_multi, m_controller);
    // Also floats the label for text set from outside while unfocused, such as a prefilled value.
    connect(m_controller, &tk::TextController::textChanged, this, [this] {
        m_syncing = false;
        updateFloat(true);
    });
    auto edited = [this] {
        updateFloat(true);
        if (!m_syncing && m_options.onChanged)
            m_options.onChanged(text());
    };
    if (m_line) {
        connect(m_line, &QLineEdit::textChanged, this, edited);
        connect(m_line, &QLineEdit::returnPressed, this, &CustomTextField::submit);
    } else {
        connect(m_multi, &QPlainTextEdit::textChanged, this, edited);
    }
    // The filter catches focus in and out for the float; the focus proxy sends focus given to the
    // field on to the editor.
    m_focusNode->attach(editorWidget);
    editorWidget->installEventFilter(this);
    setFocusProxy(editorWidget);

    m_float = new QVariantAnimation(this);
    m_float->setDuration(150);
    m_float->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_float, &QVariantAnimation::valueChanged, this, [frame](const QVariant &v) {
        frame->floatProgress = v.toReal();
        frame->update();
    });

    // Starts settled, without animation, in the state the current text and echo setting call for.
    refreshEcho();
    updateFloat(false);
    AppTheme::follow(this, [this] { refresh(); });
}

void CustomTextField::refresh()
{
    const AppTheme::Data &t = AppTheme::current();
    auto *frame = static_cast<FieldFrame *>(m_frame);
    frame->label = tk::tr(m_options.labelText);
    frame->fill = m_options.fillColor.isValid() ? m_options.fillColor : t.card;
    frame->hint = t.hint;
    frame->border = m_options.borderColor;
    frame->update();
    // Assistive technology gets the label without its bidi marks.
    editor()->setAccessibleName(tk::bidi::plain(frame->label));
    if (m_eye)
        m_eye->setColor(t.hint);
    updateFloat(false);
}

QWidget *CustomTextField::setTabOrderAfter(QWidget *previous)
{
    // With a null previous, only the field's own editor-then-eye order is set.
    if (previous)
        QWidget::setTabOrder(previous, editor());
    if (!m_eye)
        return editor();
    QWidget::setTabOrder(editor(), m_eye);
    return m_eye;
}

QString CustomTextField::text() const
{
    return m_controller->text();
}

QWidget *CustomTextField::editor() const
{
    // The constructor creates exactly one of the two editors, so this never returns null.
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

bool CustomTextField::isObscured() const
{
    // A non-password field is never obscured, even though _obscure starts true.
    return m_options.isPassword && _obscure;
}

void CustomTextField::_toggle()
{
    _obscure = !_obscure;
    refreshEcho();
}

void CustomTextField::refreshEcho()
{
    // Echo mode exists only on the single-line editor.
    if (m_line)
        m_line->setEchoMode(isObscured() ? QLineEdit::Password : QLineEdit::Normal);
    if (m_eye) {
        // A crossed-out eye while the text is hidden, an open one while it shows.
        m_eye->setIcon(isObscured() ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
        m_eye->setAccessibleName(isObscured() ? tk::tr("Show password") : tk::tr("Hide password"));
    }
}

void CustomTextField::setLabelText(const QString &label)
{
    m_options.labelText = label;
    refresh();
}

void CustomTextField::setHintText(const QString &hint)
{
    m_options.hintText = hint;
    // The hint is applied only as the editor's placeholder in updateFloat(), so nothing else needs
    // refreshing.
    updateFloat(false);
}

void CustomTextField::updateFloat(bool animated)
{
    auto *frame = static_cast<FieldFrame *>(m_frame);
    const bool focused = editor()->hasFocus();
    // The label floats while the editor has focus or holds text; the hint shows only while it has
    // focus.
    const bool floated = focused || !text().isEmpty();
    // The hint shows only while the label has floated out of its way.
    const QString hint = focused ? tk::tr(m_options.hintText) : QString();
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_multi->setPlaceholderText(hint);
    const qreal target = floated ? 1.0 : 0.0;
    // Without animation, or while hidden, any running animation stops and the label jumps to its
    // target.
    if (!animated || !isVisible()) {
        m_float->stop();
        frame->floatProgress = target;
        frame->update();
        return;
    }
    // A running animation already heading to the target is left alone, since restarting it would
    // begin its 150 ms again.
    if (m_float->state() == QAbstractAnimation::Running && m_float->endValue().toReal() == target)
        return;
    if (frame->floatProgress == target)
        return;
    m_float->stop();
    // Starting from the current progress lets a reversal midway turn back smoothly.
    m_float->setStartValue(frame->floatProgress);
    m_float->setEndValue(target);
    m_float->start();
}

void CustomTextField::submit()
{
    // Reached only from a QLineEdit's Enter; with no nextFocus, Enter does nothing here.
    if (m_options.nextFocus)
        m_options.nextFocus->requestFocus();
}

bool CustomTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateFloat(true);
        // Repaints even when the float target does not change, such as a field with text losing
        // focus, so the focus ring is redrawn.
        m_frame->update();
    }
    return QWidget::eventFilter(watched, event);
}

bool CustomTextField::validate()
{
    // With no validator the error is empty, so the field always passes.
    m_error = m_options.validator ? m_options.validator(text()) : QString();
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());
    static_cast<FieldFrame *>(m_frame)->hasError = !m_error.isEmpty();
    m_frame->update();
    return m_error.isEmpty();
}

void CustomTextField::resetValidation()
{
    // Clears the message and the red border without running the validator.
    m_error.clear();
    m_errorLabel->hide();
    static_cast<FieldFrame *>(m_frame)->hasError = false;
    m_frame->update();
}
