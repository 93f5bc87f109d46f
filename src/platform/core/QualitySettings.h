#pragma once

class QualitySettings {
public:
    // 0 off, 1 every vertical blank.
    static inline int vSyncCount = 1;
};
