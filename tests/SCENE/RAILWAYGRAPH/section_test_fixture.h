#pragma once

#include "SCENE/RAILWAYGRAPH/base_track.h"
#include "SCENE/RAILWAYGRAPH/track_section.h"
#include "SCENE/RAILWAYGRAPH/track_test_support.h"
#include "SCENE/RAILWAYGRAPH/train.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Pieces laid along x and chained into sections, with two trains to occupy them.
class SectionTest : public ::testing::Test {
protected:
    struct t_link {
        CCatalogTrack *entry;
        bool reversed;  // end 1 first, running against the chain
    };

    // A piece whose first end along +x lies at x: end 0 looking along +x, or,
    // reversed, end 1 with end 0 at the far side.
    CBaseTrack *Piece(CCatalogTrack *entry, float x, bool reversed)
    {
        m_pieces.emplace_back(new CBaseTrack(entry, static_cast<int32_t>(m_pieces.size()) + 1, kOrigin));
        CBaseTrack *piece = m_pieces.back().get();
        float length = static_cast<float>(entry->GetLayout().routes[0].length);
        const float position[3] = {reversed ? x + length : x, 0, 0};
        const float along[3] = {1, 0, 0};
        const float side[3] = {0, 0, -1};
        const float back[3] = {-1, 0, 0};
        const float backSide[3] = {0, 0, 1};
        piece->PlaceEndZero(position, reversed ? back : along, reversed ? backSide : side);
        return piece;
    }

    static int NearEnd(bool reversed) { return reversed ? 1 : 0; }
    static int FarEnd(bool reversed) { return reversed ? 0 : 1; }

    CTrackSection *NewSection()
    {
        m_sections.emplace_back(new CTrackSection);
        return m_sections.back().get();
    }

    // The pieces laid from x = 0 on, each joined to the one before and added to a new
    // section at its tail; `pieces` receives them in order.
    CTrackSection *Chain(const std::vector<t_link> &links, std::vector<CBaseTrack *> *pieces)
    {
        CTrackSection *section = NewSection();
        float x = 0;
        CBaseTrack *previous = nullptr;
        bool previousReversed = false;
        for (const t_link &link : links) {
            CBaseTrack *piece = Piece(link.entry, x, link.reversed);
            if (previous)
                previous->Connect(FarEnd(previousReversed), piece, NearEnd(link.reversed), nullptr);
            section->AddTrack(piece);
            pieces->push_back(piece);
            x += static_cast<float>(link.entry->GetLayout().routes[0].length);
            previous = piece;
            previousReversed = link.reversed;
        }
        return section;
    }

    std::vector<CTrackSection *> Sections()
    {
        std::vector<CTrackSection *> sections;
        for (const std::unique_ptr<CTrackSection> &section : m_sections)
            sections.push_back(section.get());
        return sections;
    }

    // Pieces outlive the trains, which clear their reservations when deleted; the
    // trains outlive the sections, whose intervals point at them.
    std::unique_ptr<CCatalogTrain> m_locomotive{NewLocomotiveEntry()};
    std::unique_ptr<CCatalogTrack> m_long{NewEntry(TRACK_STRAIGHT, 100)};
    std::unique_ptr<CCatalogTrack> m_short{NewEntry(TRACK_STRAIGHT, 50)};
    std::vector<std::unique_ptr<CBaseTrack>> m_pieces;
    CTrain train{nullptr, m_locomotive.get(), 1};
    CTrain other{nullptr, m_locomotive.get(), 2};
    std::vector<std::unique_ptr<CTrackSection>> m_sections;
};
