#pragma once
// A current OpenGL context with no window (Mesa's off-screen renderer): building and
// turning the table's triangles only needs the matrix stack. One per process.

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool isCurrent() const { return current; }

private:
    static constexpr int kSide = 4;  // pixels: nothing is drawn
    void* context = nullptr;
    unsigned char pixels[kSide * kSide * 4] = {};
    bool current = false;
};
