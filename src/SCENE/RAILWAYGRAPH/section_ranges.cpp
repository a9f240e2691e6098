/*
 * Keeps each piece's absolute start and end in deques parallel to the piece deque, and a per-piece
 * ordinal in a map. Adding or dropping at either end never rewrites other entries, because
 * accessors subtract the front's start and a piece's index is its ordinal minus m_frontOrdinal.
 */
#include "SCENE/RAILWAYGRAPH/section_ranges.h"

#include <algorithm>

void CSectionRanges::Clear()
{
    m_pieces.clear();
    m_starts.clear();
    m_ends.clear();
    m_ordinals.clear();
    m_frontOrdinal = 0;
}

void CSectionRanges::Add(CBaseTrack *piece, int32_t length, bool atFront)
{
    if (atFront) {
        int64_t end = m_starts.empty() ? 0 : m_starts.front();
        m_pieces.push_front(piece);
        // The new front ends where the old front began: after a back piece 0..40, a front piece of
        // length 10 gets -10..0, so Start(1) becomes 10.
        m_starts.push_front(end - length);
        m_ends.push_front(end);
        m_ordinals[piece] = --m_frontOrdinal;
    } else {
        int64_t start = m_ends.empty() ? 0 : m_ends.back();
        m_pieces.push_back(piece);
        m_starts.push_back(start);
        m_ends.push_back(start + length);
        // The back piece's ordinal is the front ordinal plus its index.
        m_ordinals[piece] = m_frontOrdinal + static_cast<int64_t>(m_pieces.size()) - 1;
    }
}

void CSectionRanges::Drop(bool atFront)
{
    if (m_pieces.empty())
        return;
    if (atFront) {
        m_ordinals.erase(m_pieces.front());
        m_pieces.pop_front();
        m_starts.pop_front();
        m_ends.pop_front();
        ++m_frontOrdinal;
    } else {
        m_ordinals.erase(m_pieces.back());
        m_pieces.pop_back();
        m_starts.pop_back();
        m_ends.pop_back();
    }
}

size_t CSectionRanges::IndexReaching(int32_t distance) const
{
    // Binary search, which relies on ends ascending along the deque.
    auto reached = std::lower_bound(m_ends.begin(), m_ends.end(), m_starts.front() + distance);
    if (reached == m_ends.end())
        return m_ends.size() - 1;
    return static_cast<size_t>(reached - m_ends.begin());
}

int32_t CSectionRanges::StartOf(CBaseTrack *piece) const
{
    if (m_pieces.empty())
        return 0;
    auto found = m_ordinals.find(piece);
    if (found == m_ordinals.end())
        return static_cast<int32_t>(m_ends.back() - m_starts.front());
    // The ordinal difference is the piece's current index.
    return Start(static_cast<size_t>(found->second - m_frontOrdinal));
}
