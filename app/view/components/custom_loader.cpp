/*
 * Fills whatever space it is given with a zero-margin grid that keeps a gold wave spinner centred;
 * spinner() exposes it to callers.
 */
#include "view/components/custom_loader.h"

#include "core/utils/color_resources.h"
#include "tk/widgets/spinners.h"

#include <QGridLayout>

CustomLoader::CustomLoader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customLoader"));
    m_spinner = new tk::WaveSpinner(ColorResources::gold, 50, 5, 1200, this);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}
