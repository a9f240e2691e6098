#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

class CBaseTrack;

// Where each piece of a section lies along it, in thousandths from the section's start,
// kept beside the chain so that a piece, or the piece at a distance, is found by a
// search rather than a walk from the start. Pieces join and leave at either end, as
// they do in the chain.
class CSectionRanges {
public:
    // No pieces; the next piece added starts at 0.
    void Clear();
    // The piece, `length` thousandths long, joins at the front or at the back.
    void Add(CBaseTrack *piece, int32_t length, bool atFront);
    // The first or the last piece leaves; nothing when there is none.
    void Drop(bool atFront);
    bool Empty() const { return m_pieces.empty(); }

    // The first piece whose range reaches the distance, the last when none does; the
    // section holds a piece.
    size_t IndexReaching(int32_t distance) const;
    CBaseTrack *Piece(size_t index) const { return m_pieces[index]; }
    int32_t Start(size_t index) const { return static_cast<int32_t>(m_starts[index] - m_starts.front()); }
    int32_t End(size_t index) const { return static_cast<int32_t>(m_ends[index] - m_starts.front()); }
    // Where the piece starts; a piece not in the section starts where the last ends.
    int32_t StartOf(CBaseTrack *piece) const;

private:
    // Absolute values: a piece added at the front extends them downwards, so that no
    // other range changes.
    std::deque<CBaseTrack *> m_pieces;
    std::deque<int64_t> m_starts;
    std::deque<int64_t> m_ends;
    // A piece's place is its ordinal minus the front's.
    std::unordered_map<CBaseTrack *, int64_t> m_ordinals;
    int64_t m_frontOrdinal = 0;
};
