/*
 * Turns rows into the compact byte form that RowStore reads. RowStoreBuilder encodes each JSON
 * object, or each list of texts the caller made, as records of key position, length and UTF-8 text
 * closed by an end byte, and packs them into growing blocks. RowStore finds a row by its block and
 * offset. RowTable maps key names to one-byte positions, trying a guess before its hash map.
 * finish() trims the last block, hands the store over as shared and read-only, and leaves the
 * builder empty for the next list.
 */
#include "tk/row_store.h"

#include <cstring>
#include <stdexcept>

namespace tk::json {

namespace {

// Blocks start small, so a list of three rows costs little, and grow to a size whose last,
// partly filled block is a small share of a long list.
constexpr std::size_t kFirstBlock = 4 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;

// Writes the length seven bits at a time, low bits first, with the high bit set on each byte that
// is followed by another; 300 becomes 0xAC then 0x02, which is the decoding that forEachText does.
void putLength(std::string &out, std::size_t length)
{
    while (length >= 0x80) {
        out.push_back(char((length & 0x7F) | 0x80));
        length >>= 7;
    }
    out.push_back(char(length));
}

std::string quoted(std::string_view key)
{
    return "\"" + std::string(key) + "\"";
}

} // namespace

RowTable::RowTable(Discipline discipline, std::vector<std::string> keys)
    : m_discipline(discipline), m_keys(std::move(keys))
{
    // 255 rather than 256, because a position byte of 0xFF would be read as RowStore::kEnd.
    if (m_keys.size() > maxKeys)
        throw std::length_error("a row table holds at most 255 keys");
    // The keys of m_index are views into m_keys, so m_keys must not change after this point; the
    // class also refuses copies.
    m_index.reserve(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        if (!m_index.emplace(std::string_view(m_keys[i]), int(i)).second)
            throw std::logic_error("a row table names \"" + m_keys[i] + "\" twice");
}

int RowTable::indexOf(std::string_view key, int guess) const
{
    // Rows that arrive in table order are matched with one string comparison and no hashing.
    if (guess >= 0 && std::size_t(guess) < m_keys.size() && m_keys[std::size_t(guess)] == key)
        return guess;
    const auto it = m_index.find(key);
    return it == m_index.end() ? -1 : it->second;
}

std::optional<std::string_view> RowStore::text(std::size_t row, int index) const
{
    std::optional<std::string_view> found;
    // Walks the whole row even after a match, so the cost grows with the number of keys that row
    // holds.
    forEachText(row, [&found, index](int i, std::string_view text) {
        if (i == index)
            found = text;
    });
    return found;
}

std::size_t RowStore::bytes() const
{
    // Counts vector capacity, not just their size, plus the filled bytes of each block.
    std::size_t total = m_rows.capacity() * sizeof(RowRef) + m_blocks.capacity() * sizeof(Block);
    for (const Block &b : m_blocks)
        total += b.size;
    return total;
}

RowStoreBuilder::RowStoreBuilder(const RowTable &table) : m_table(table), m_store(std::make_unique<RowStore>()) {}

void RowStoreBuilder::clear()
{
    m_store = std::make_unique<RowStore>();
    m_used = m_capacity = 0;
}

void RowStoreBuilder::add(const bj::value &element, std::string_view listKey)
{
    if (!element.is_object())
        throw ReadError(quoted(std::string(listKey) + "[]") + " is " + kindName(element) + ", expected an object");
    const bool strict = m_table.discipline() == Discipline::Strict;
    m_row.clear();
    // Keeping the lowest position rather than the first one met names the same key whatever order
    // the reply sent them in.
    int refused = -1; // the first key, in table order, whose value the discipline refuses
    const bj::value *refusedValue = nullptr;
    int guess = 0;
    // A parsed object holds each key once (the last one sent), so each key is put once.
    for (const bj::key_value_pair &kv : element.get_object()) {
        const int index = m_table.indexOf(kv.key(), guess);
        if (index < 0)
            continue;
        // The next key is expected to be the one after this one in the table.
        guess = index + 1;
        const bj::value &v = kv.value();
        std::string_view text;
        if (v.is_null()) {
            continue;
        } else if (v.is_string()) {
            text = std::string_view(v.get_string().data(), v.get_string().size());
        } else if (strict) {
            if (refused < 0 || index < refused) {
                refused = index;
                refusedValue = &v;
            }
            continue;
        } else {
            // m_scratch is overwritten by the next non-string value, so text must be appended to
            // m_row before that happens.
            m_scratch.clear();
            appendTextForm(m_scratch, v);
            text = m_scratch;
        }
        m_row.push_back(char(index));
        putLength(m_row, text.size());
        m_row.append(text);
    }
    if (refused >= 0)
        throw ReadError(quoted(m_table.keys()[std::size_t(refused)]) + " is " + kindName(*refusedValue) +
                        ", expected a string");
    m_row.push_back(char(RowStore::kEnd));
    append(m_row);
}

void RowStoreBuilder::addTexts(std::span<const std::optional<std::string_view>> texts)
{
    // Each position must fit the table; a span of exactly keys().size() entries is allowed.
    if (texts.size() > m_table.keys().size())
        throw std::length_error("a row has more texts than its table has keys");
    m_row.clear();
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (!texts[index])
            continue;
        m_row.push_back(char(index));
        putLength(m_row, texts[index]->size());
        m_row.append(*texts[index]);
    }
    m_row.push_back(char(RowStore::kEnd));
    append(m_row);
}

void RowStoreBuilder::append(const std::string &row)
{
    std::vector<RowStore::Block> &blocks = m_store->m_blocks;
    // A row never spans two blocks. Blocks grow 4 KiB, 8 KiB and so on up to 1 MiB, and a row
    // larger than the next block gets a block of its own size.
    if (blocks.empty() || m_capacity - m_used < row.size()) {
        const std::size_t next = blocks.empty() ? kFirstBlock : std::min(kLargestBlock, m_capacity * 2);
        m_capacity = std::max(next, row.size());
        blocks.push_back({std::make_unique_for_overwrite<unsigned char[]>(m_capacity), 0});
        m_used = 0;
    }
    RowStore::Block &block = blocks.back();
    std::memcpy(block.data.get() + m_used, row.data(), row.size());
    // Block numbers and offsets are stored in 32 bits.
    m_store->m_rows.push_back({std::uint32_t(blocks.size() - 1), std::uint32_t(m_used)});
    m_used += row.size();
    block.size = m_used;
}

std::shared_ptr<const RowStore> RowStoreBuilder::finish()
{
    std::vector<RowStore::Block> &blocks = m_store->m_blocks;
    // The last block keeps only what it holds.
    if (!blocks.empty() && m_used < m_capacity) {
        auto fitted = std::make_unique_for_overwrite<unsigned char[]>(m_used);
        std::memcpy(fitted.get(), blocks.back().data.get(), m_used);
        blocks.back().data = std::move(fitted);
    }
    blocks.shrink_to_fit();
    m_store->m_rows.shrink_to_fit();
    std::shared_ptr<const RowStore> done(std::move(m_store));
    // Without this the builder would go on adding rows to a store it has already handed over.
    clear();
    return done;
}

} // namespace tk::json
