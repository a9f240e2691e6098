#pragma once

#include "SCENE/RAILWAYGRAPH/track_layout.h"

#include <cstdint>

// One entry of the track catalogue: a named piece type of one kind with its ends,
// routes and offsets. Entries never change after construction; the railway graph
// owns them and every placed piece of the type shares one.
class CCatalogTrack {
public:
    // Builds the entry by the rules of params.kind; a missing name is an assertion failure.
    CCatalogTrack(const char *name, const t_track_params &params);
    virtual ~CCatalogTrack();
    CCatalogTrack(const CCatalogTrack &) = delete;
    CCatalogTrack &operator=(const CCatalogTrack &) = delete;

    const char *GetName() const { return m_name; }
    int32_t GetKind() const { return m_kind; }
    const t_track_layout &GetLayout() const { return m_layout; }

private:
    char *m_name;
    int32_t m_kind;
    t_track_layout m_layout;
};
