#pragma once
// Tables keyed by an enum: each row names its enumerator in a member `id`, and
// `RowsFollowEnum(rows, count)` holds when there is exactly one row per enumerator, in order, so
// that indexing a table by its enumerator is safe. Checked with static_assert where a table is
// written; an enum without a `Count` names its last enumerator `Last` and passes `CountOf(E::Last)`.

#include <cstddef>

namespace board {

template <class Enum>
constexpr std::size_t CountOf(Enum last) {
    return static_cast<std::size_t>(last) + 1;
}

template <class Row, std::size_t N>
constexpr bool RowsFollowEnum(const Row (&rows)[N], std::size_t count) {
    if (N != count) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].id) != i) return false;
    return true;
}

template <class Row, std::size_t N>
constexpr const Row& RowOf(const Row (&rows)[N], decltype(Row::id) id) {
    return rows[static_cast<std::size_t>(id)];
}

// The row whose name is `name`, or null.
template <class Row, std::size_t N, class Text>
constexpr const Row* RowNamed(const Row (&rows)[N], const Text& name) {
    for (const Row& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace board
