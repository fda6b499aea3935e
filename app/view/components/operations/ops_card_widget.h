#pragma once
// One painted row as a plain widget, for the short lists that live inside a scrolling page of
// other widgets (a few recent shifts under a form). Long lists use OpsCardList instead.

#include "view/components/operations/ops_rows.h"

#include <QWidget>

class OpsCardWidget : public QWidget {
    Q_OBJECT
public:
    explicit OpsCardWidget(ops::Row row = {}, QWidget *parent = nullptr);

    const ops::Row &row() const { return m_row; }
    void setRow(ops::Row row);

    // The room kept below the card (its shadow's by default): what it takes of the gap to the
    // next widget.
    void setRoomBelow(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QMargins room() const;

    ops::Row m_row;
    int m_below = -1;
};
