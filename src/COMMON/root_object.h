#pragma once

#include "COMMON/reporters.h"

#include <cstdint>

// The message record that the timer system and the window input deliver.
struct t_root_message {
    int32_t code;
    intptr_t data;  // a word or a pointer, as the sender chooses
};

// The root of nearly every long-lived class: one message entry and a debug output
// that derived classes may override.
class CRootObject {
public:
    CRootObject() = default;
    virtual ~CRootObject() = default;

    // Returns -1 when the message is not handled (the root handles none).
    virtual int HandleMessage(t_root_message *message);

    // Writes one formatted line to the debug output (see ::DebugLog).
    virtual void DebugLog(const char *fmt, ...) JQX_PRINTF(2, 3);

protected:
    void *m_data = nullptr;  // free for derived classes; the root never reads it
};
