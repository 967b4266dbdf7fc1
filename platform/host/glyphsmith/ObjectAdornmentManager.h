#pragma once

// The adornments (selection frames, handles) the interactive titler draws over the title.
class ObjectAdornmentManager {
public:
    // How often the adornments were drawn since the titler opened.
    unsigned DrawCount() const { return mDrawCount; }
    void Drawn() { ++mDrawCount; }

private:
    unsigned mDrawCount = 0;
};
