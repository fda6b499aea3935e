#pragma once
// The plain list model of a benchmark's floor: its rows in a vector, replaced whole; what a row
// shows is the subclass's data().

#include <QAbstractListModel>
#include <vector>

namespace bench {

template <class Row>
class RowsModel : public QAbstractListModel {
public:
    std::vector<Row> rows;
    void setRows(std::vector<Row> fresh)
    {
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return int(rows.size()); }
};

} // namespace bench
