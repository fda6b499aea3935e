#pragma once
// The rows of a long list held by their bytes, not as records: 50,000 invoices of 58 keys are
// 2.9 million texts, and holding each as a string object of its own costs many times the
// reply they came in. A row keeps the UTF-8 text form of each key that has a value, one after
// the other in large blocks; an absent or null key costs nothing. The record of a row is made
// when someone asks for it (a card being painted, a row being opened).
//
// Rows are read under the discipline of their record's table, exactly as the record's own
// reader would read them: strict takes a string or null and fails the whole list on any other
// value; lenient takes the text form of any value. A store, once made, never changes, so
// copies of a list share it and any thread may read it.

#include "tk/json.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tk::json {

enum class Discipline { Lenient, Strict };

// The keys of one kind of row, in the order of its record's table, and how they are read.
class RowTable {
public:
    RowTable(Discipline discipline, std::vector<std::string> keys);
    RowTable(const RowTable &) = delete;
    RowTable &operator=(const RowTable &) = delete;

    Discipline discipline() const { return m_discipline; }
    const std::vector<std::string> &keys() const { return m_keys; }
    // The position of `key` in the table, or -1; `guess` is tried first (rows mostly come
    // with their keys in table order).
    int indexOf(std::string_view key, int guess) const;

    // A row holds its keys by their position in one byte.
    static constexpr std::size_t maxKeys = 255;

private:
    Discipline m_discipline;
    std::vector<std::string> m_keys;
    std::unordered_map<std::string_view, int> m_index; // views into m_keys
};

class RowStore {
public:
    std::size_t size() const { return m_rows.size(); }

    // Calls visit(index, utf8) for each key of `row` that has a value.
    template <class Visit>
    void forEachText(std::size_t row, Visit &&visit) const
    {
        const unsigned char *p = rowBytes(row);
        while (*p != kEnd) {
            const int index = *p++;
            std::size_t length = 0;
            for (int shift = 0;; shift += 7) {
                const unsigned char b = *p++;
                length |= std::size_t(b & 0x7F) << shift;
                if (!(b & 0x80))
                    break;
            }
            visit(index, std::string_view(reinterpret_cast<const char *>(p), length));
            p += length;
        }
    }

    // The text of key `index` in `row`; nullopt when it has none.
    std::optional<std::string_view> text(std::size_t row, int index) const;

    // What the store holds, in bytes: its blocks and its row table.
    std::size_t bytes() const;

private:
    friend class RowStoreBuilder;
    static constexpr unsigned char kEnd = 0xFF;

    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
    };
    struct RowRef {
        std::uint32_t block;
        std::uint32_t offset;
    };
    const unsigned char *rowBytes(std::size_t row) const
    {
        const RowRef &r = m_rows[row];
        return m_blocks[r.block].data.get() + r.offset;
    }

    std::vector<Block> m_blocks;
    std::vector<RowRef> m_rows;
};

// Makes a store one row at a time.
class RowStoreBuilder {
public:
    explicit RowStoreBuilder(const RowTable &table);

    // Adds the row of `element`, which must be a JSON object; throws ReadError naming `listKey`
    // when it is not, or when one of its values has a type its table's discipline refuses.
    void add(const bj::value &element, std::string_view listKey);
    // Adds a row of texts the caller made (a number as the server wrote it, rather than its
    // text form): texts[i] is the text of key i of the table, nullopt when it has none.
    void addTexts(std::span<const std::optional<std::string_view>> texts);
    // Forgets every row added so far.
    void clear();
    std::shared_ptr<const RowStore> finish();

private:
    void append(const std::string &row);

    const RowTable &m_table;
    std::unique_ptr<RowStore> m_store;
    std::size_t m_used = 0; // of the last block
    std::size_t m_capacity = 0;
    std::string m_row;      // the row being made; its buffer is kept from row to row
    std::string m_scratch;  // text forms of values that are not strings
};

} // namespace tk::json
