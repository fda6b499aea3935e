#pragma once
// What a painted list shows of each row, made the first time the row is painted (or read by
// assistive technology) and kept for that row: a row that is never shown costs one empty slot,
// and a row painted again costs nothing more than its painting. Lists of any kind of row use
// it: the CRM cards, the task cards, the counter's products.
//
// The owner drops what is kept whenever what the rows are made of changes (a reload, another
// currency, a new language or theme), in the same step in which it tells its view:
//
//     mutable tk::RowCache<CardTexts> m_texts;
//
//     const CardTexts &texts(int row) const
//     {
//         return m_texts.at(row, [&] { return CardTexts::of(m_rows.at(row), m_currency); });
//     }
//     void setRows(Rows rows)
//     {
//         beginResetModel();
//         m_rows = std::move(rows);
//         m_texts.reset(m_rows.size());
//         endResetModel();
//     }
//
// A row's texts stay where they are until they are dropped, so a reference that at() gave
// holds until the next reset() or drop() of that row. Used on one thread (the UI thread).

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tk {

template <class T>
class RowCache {
public:
    // Drops everything kept and makes room for `rows` rows.
    void reset(std::size_t rows)
    {
        m_rows.clear();
        m_rows.resize(rows);
        m_made = 0;
    }
    // Drops what is kept for `row` (its data changed); the next at() makes it again.
    void drop(std::size_t row)
    {
        if (row < m_rows.size() && m_rows[row]) {
            m_rows[row].reset();
            --m_made;
        }
    }

    std::size_t size() const { return m_rows.size(); }
    // How many rows have their texts made now.
    std::size_t made() const { return m_made; }
    // The texts of `row` when they have been made, else nullptr.
    const T *find(std::size_t row) const { return row < m_rows.size() ? m_rows[row].get() : nullptr; }

    // The texts of `row` (< size()), made by make() when they are not kept yet.
    template <class Make>
    T &at(std::size_t row, Make &&make)
    {
        std::unique_ptr<T> &slot = m_rows[row];
        if (!slot) {
            slot = std::make_unique<T>(std::forward<Make>(make)());
            ++m_made;
        }
        return *slot;
    }

private:
    std::vector<std::unique_ptr<T>> m_rows;
    std::size_t m_made = 0;
};

} // namespace tk
