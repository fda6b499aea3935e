/*
 * A Form finds its fields among all its descendant widgets and validates or resets them. A FormKey
 * receives a QPointer to the form when the form is built, so the key's calls do nothing once the
 * form is gone.
 */
#include "view/components/form.h"

Form::Form(FormKey *key, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("form"));
    if (key)
        key->m_form = this;
}

QList<FormField *> Form::fields() const
{
    QList<FormField *> out;
    for (QWidget *w : findChildren<QWidget *>()) {
        auto *field = dynamic_cast<FormField *>(w);
        if (!field)
            continue;
        // A field of a form nested inside this one belongs to that form.
        const QWidget *owner = w->parentWidget();
        // Walks up to the nearest enclosing Form; a field whose nearest Form is a nested one is
        // skipped here.
        while (owner && !qobject_cast<const Form *>(owner))
            owner = owner->parentWidget();
        if (owner == this)
            out << field;
    }
    return out;
}

bool Form::validate()
{
    bool ok = true;
    for (FormField *field : fields())
        ok = field->validate() && ok;
    return ok;
}

void Form::reset()
{
    for (FormField *field : fields())
        field->resetValidation();
}

bool FormKey::validate() const
{
    return m_form && m_form->validate();
}

void FormKey::reset() const
{
    if (m_form)
        m_form->reset();
}
